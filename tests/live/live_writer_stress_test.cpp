#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "live_rig.h"

namespace kelvo {
namespace {

using test_support::gameXml;
using test_support::LiveRig;

constexpr int kRewrites = 300;
constexpr int kPieces = 4;
// A version rewritten in place is shown once its file has settled: every so often the writer
// rests that long, so that versions are shown while it writes.
constexpr int kRestEvery = 25;
constexpr auto kRest = GameSource::kInPlaceSettle + std::chrono::milliseconds(100);

// Rewrites the file as the scoring program does: truncated, then written in pieces with pauses,
// so a reader can catch it empty or cut off anywhere.
void rewriteInPieces(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::size_t piece = text.size() / kPieces + 1;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t n = std::min(piece, text.size() - at);
        if (::write(fd, text.data() + at, n) != static_cast<ssize_t>(n)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ::close(fd);
}

// Without the watch the ticks alone follow the writer; with it the event loop also runs the
// change checks that the file watch asks for.
class LiveWriterStressTest : public LiveRig, public ::testing::WithParamInterface<bool> {};

TEST_P(LiveWriterStressTest, PagesComeOnlyFromWholeFilesAndEndOnTheLastOne) {
    const bool withWatch = GetParam();
    writeGame({.version = 0});
    monitor_->open(gamePath());
    int lastShown = 0;
    int composed = 0;
    QObject::connect(viewer_.get(), &ViewerWindow::pagesComposed, [&] {
        // Every shown text must come from one and the same version of the file.
        const QString version = shownVersion();
        const int number = version.mid(1).toInt();
        EXPECT_EQ(text("lblBoardHscore"), QString::number(number));
        EXPECT_TRUE(text("lblBoardLastPlay").endsWith("Play 2 of " + version + " by Lee, Ann"))
            << text("lblBoardLastPlay").toStdString();
        EXPECT_GE(number, lastShown);
        lastShown = number;
        ++composed;
    });

    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int v = 1; v <= kRewrites; ++v) {
            // Growing, so that no two versions have the same size and stamp.
            rewriteInPieces(gamePath(), gameXml({.version = v}) + std::string(v, '\n'));
            std::this_thread::sleep_for(v % kRestEvery == 0 ? kRest : std::chrono::milliseconds(1));
        }
        writing = false;
    });
    player_->openPlayerFromLine(kHome, "9  Lee, Ann");
    auto* secondPeriod = viewer_->findChild<QPushButton*>("btn2nd");
    int cutOff = 0;
    for (int round = 0; writing; ++round) {
        if (withWatch) QCoreApplication::processEvents();
        if (round % 5 == 0) {
            // The views compose on their own from the shown game between loads.
            secondPeriod->click();
            player_->refreshPlayer();
            const QString plays = player_->findChild<QPlainTextEdit*>("memoPlays")->toPlainText();
            EXPECT_TRUE(plays.contains("Play 2 of " + shownVersion() + " by"))
                << plays.toStdString();
        }
        tick();
        if (monitor_->gameStamp() == FileStamp{}) ++cutOff;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    writer.join();
    // The last version settles.
    for (int round = 0; round < 40 && shownVersion() != "v" + QString::number(kRewrites); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tick();
    }

    EXPECT_EQ(shownVersion(), "v" + QString::number(kRewrites));
    EXPECT_EQ(text("lblBoardHscore"), QString::number(kRewrites));
    EXPECT_GT(composed, 10);
    fprintf(stderr, "composed %d cutoff %d\n", composed,
            cutOff);  // the ticks really ran among the rewrites
}

INSTANTIATE_TEST_SUITE_P(Triggers, LiveWriterStressTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TickAndWatch" : "TickOnly"; });

}  // namespace
}  // namespace kelvo
