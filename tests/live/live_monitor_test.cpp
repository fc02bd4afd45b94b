/*
 * Tests the live monitor through the LiveRig fixture. The fixture supplies the monitor, its
 * viewer, game-writing helpers, a tick() driver, widget texts by object name, a composition count
 * and captured messages. Each test opens a game by path or by address and then advances the
 * monitor with tick() instead of waiting on its one-second timer. Reloads follow changes to the
 * file, the Update button and the pause state; these tests check them through the composition
 * count and the shown version. An HTTP game is fetched into game.xml in the current folder on one
 * tick and composed on a later one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "live/game_source.h"
#include "live_rig.h"
#include "local_http_server.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;

// The live rig and its game files, the local web server.
using namespace test_support;

using LiveMonitorTest = LiveRig;

// Press and release go straight to the label's center with sendEvent, the same way a user's click
// on lblPaused would arrive.
void clickLabel(QLabel* label) {
    const QPointF at(label->width() / 2.0, label->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
}

TEST_F(LiveMonitorTest, OpeningShowsTheGameOnTheSummaryPage) {
    writeGame({.version = 3});
    monitor_->open(gamePath());

    // Opening composes the pages at once, with no tick needed.
    EXPECT_EQ(viewer_->windowTitle(), "Guests vs Hosts, v3 at Brook Field");
    EXPECT_EQ(text("lblInfo"), QString::fromStdString(gamePath()));
    EXPECT_EQ(text("lblBoardHscore"), "3");
    EXPECT_EQ(viewer_->findChild<QTabWidget*>("pageControl")->currentWidget()->objectName(),
              "tbStats");
    EXPECT_TRUE(monitor_->viewerOpen());
    EXPECT_EQ(monitor_->heartbeatTicks(), 5);
    EXPECT_EQ(monitor_->fetchTicks(), 15);
    EXPECT_TRUE(monitor_->gameUrl().empty());
    EXPECT_TRUE(messages_.messages().isEmpty());
    EXPECT_EQ(compositions_, 1);
}

// A game file grown past 64 MB is refused unread: a message once, then the status text, and the
// last good pages stay.
TEST_F(LiveMonitorTest, AGameFileTooLargeIsRefusedAndTheLastPagesStay) {
    writeGame({.version = 3});
    monitor_->open(gamePath());
    // resize_file sets the size without writing data, so a 65 MB file costs almost nothing on
    // disk.
    std::filesystem::resize_file(gamePath(), std::uintmax_t{65} * 1024 * 1024);  // sparse
    const QString expected =
        QString::fromStdString("The game file is too large: " + gamePath() + " (over 64 MB)");
    // The first refusing tick reports a message. The next two only set lblInfo, so the message
    // list keeps a single entry.
    tick();
    EXPECT_EQ(messages_.messages(), QStringList{expected});
    EXPECT_EQ(text("lblBoardHscore"), "3");
    tick(2);
    EXPECT_EQ(messages_.messages(), QStringList{expected});
    EXPECT_EQ(text("lblInfo"), expected);
    EXPECT_EQ(compositions_, 1);
}

// A FIFO swapped in for the game counts as no file: the tick answers at once and the pages stay.
// Should a check wait on it after all, a writer lets it go after a few seconds and the test fails.
TEST_F(LiveMonitorTest, AFifoSwappedInForTheGameNeverBlocksTheTick) {
    writeGame({.version = 3});
    monitor_->open(gamePath());
    std::filesystem::remove(gamePath());
    // Opening a FIFO for reading can block until a writer appears, which is why a writer is
    // prepared below.
    ASSERT_EQ(::mkfifo(gamePath().c_str(), 0644), 0);
    std::atomic<bool> done = false;
    std::thread release([&] {
        // Polls up to 50 times at 100 ms, about 5 s, before opening the write end, which would
        // free a reader blocked on the FIFO.
        for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(100ms);
        if (!done) ::close(::open(gamePath().c_str(), O_WRONLY | O_NONBLOCK));
    });
    const auto started = std::chrono::steady_clock::now();
    tick(3);
    const auto took = std::chrono::steady_clock::now() - started;
    done = true;
    release.join();
    EXPECT_LT(took, 1s);
    EXPECT_EQ(text("lblBoardHscore"), "3");
    EXPECT_EQ(compositions_, 1);
}

TEST_F(LiveMonitorTest, ReloadsOnTheFirstTickAfterEachRewriteOnly) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    // Three ticks with an unchanged file do not compose again.
    tick(3);
    EXPECT_EQ(compositions_, 1);

    writeGame({.version = 2});
    tick();
    EXPECT_EQ(shownVersion(), "v2");
    EXPECT_EQ(text("lblBoardHscore"), "2");
    EXPECT_EQ(compositions_, 2);
    tick(3);
    EXPECT_EQ(compositions_, 2);
}

TEST_F(LiveMonitorTest, CutOffFileKeepsThePagesAndIsReadAgainNextTick) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    const std::string full = gameXml({.version = 2});
    // Half of the XML cannot be parsed as a whole game.
    writeText(gamePath(), full.substr(0, full.size() / 2));

    tick();
    EXPECT_EQ(shownVersion(), "v1");
    EXPECT_EQ(text("lblBoardHscore"), "1");
    EXPECT_EQ(monitor_->gameStamp(), FileStamp{});
    tick();  // the cleared stamp makes the same cut-off file be read again, in vain
    EXPECT_EQ(compositions_, 1);

    writeText(gamePath(), full);
    tick();
    EXPECT_EQ(shownVersion(), "v2");
    EXPECT_EQ(compositions_, 2);
}

// composingTicks(24) lists the ticks out of 24 that composed; with no rewrite, none do.
TEST_F(LiveMonitorTest, UpdateReloadsAtOnceAndThenEveryEighthTick) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    EXPECT_EQ(composingTicks(24), std::vector<int>{});

    viewer_->findChild<QPushButton*>("btnUpdate")->click();
    EXPECT_TRUE(monitor_->updatePressed());
    EXPECT_EQ(compositions_, 2);
    // After Update, ticks 8, 16 and 24 compose even though the file did not change.
    EXPECT_EQ(composingTicks(24), (std::vector<int>{8, 16, 24}));
}

TEST_F(LiveMonitorTest, PauseStopsReloadsAndResumeCatchesUp) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    viewer_->findChild<QPushButton*>("btnPause")->click();
    writeGame({.version = 2});
    tick(10);
    EXPECT_EQ(shownVersion(), "v1");

    viewer_->findChild<QPushButton*>("btnUpdate")->click();  // Update works while paused
    EXPECT_EQ(shownVersion(), "v2");
    writeGame({.version = 3});
    tick(3);
    EXPECT_EQ(shownVersion(), "v2");

    // Clicking the paused notice resumes, and the next tick picks up the v3 written while paused.
    clickLabel(viewer_->findChild<QLabel*>("lblPaused"));
    EXPECT_FALSE(monitor_->paused());
    tick();
    EXPECT_EQ(shownVersion(), "v3");
}

struct LookCase {
    const char* name;
    int pauseClicks;
    int noticeClicks;
    bool paused;
};

// ResumedByNotice resumes through resumeIfPaused. The last case shows that the same call does not
// pause a running monitor.
const LookCase kLookCases[] = {
    {"Created", 0, 0, false},
    {"Paused", 1, 0, true},
    {"ResumedByButton", 2, 0, false},
    {"ResumedByNotice", 1, 1, false},
    {"NoticeClickWhileRunningDoesNothing", 0, 1, false},
};

class PausedLookTest : public LiveRig, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PausedLookTest, BandCaptionAndNoticeFollowThePause) {
    const LookCase& c = GetParam();
    auto* btnPause = viewer_->findChild<QPushButton*>("btnPause");
    auto* notice = viewer_->findChild<QLabel*>("lblPaused");
    for (int k = 0; k < c.pauseClicks; ++k) btnPause->click();
    for (int k = 0; k < c.noticeClicks; ++k) monitor_->resumeIfPaused();

    // The bands are gray (128, 128, 128) while paused and (0, 0, 128) while running.
    const QColor band = c.paused ? QColor(128, 128, 128) : QColor(0, 0, 128);
    EXPECT_EQ(monitor_->paused(), c.paused);
    for (const char* name : {"pnlTop", "lblBoardLastPlay", "lblBoardTmInfo"}) {
        SCOPED_TRACE(name);
        const QWidget* widget = viewer_->findChild<QWidget*>(name);
        EXPECT_EQ(widget->palette().color(QPalette::Window), band);
    }
    EXPECT_EQ(btnPause->text(), c.paused ? "Resume" : "Pause");
    // isHidden ignores whether the parents are shown, which isVisible does not.
    EXPECT_EQ(!notice->isHidden(), c.paused);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PausedLookTest, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveMonitorTest, HeartbeatEverySixthTickWhileOpenAlsoPausedNotAfterClosing) {
    const std::string aliveFile = path("alive.txt");
    monitor_->setHeartbeatFile(aliveFile);
    // The heartbeat names the game as it was opened: here relative to the current folder.
    QDir().mkdir("games");
    writeText(path("games/final.xml"), gameXml({}));
    monitor_->open("games/final.xml");
    std::vector<int> written;
    // The file is removed before each tick, so its presence afterwards means that tick wrote it.
    // Pausing at k == 7 shows that the heartbeat continues while paused.
    for (int k = 1; k <= 13; ++k) {
        if (k == 7) monitor_->togglePause();
        QFile::remove(QString::fromStdString(aliveFile));
        tick();
        if (QFile::exists(QString::fromStdString(aliveFile))) written.push_back(k);
    }
    // Ticks 1, 7 and 13 write it, one every sixth tick.
    EXPECT_EQ(written, (std::vector<int>{1, 7, 13}));

    const QStringList lines = QString::fromStdString(readText(aliveFile)).split("\r\n");
    // Three CRLF-ended lines split into four parts, the last of them empty.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(lines[2], "games/final.xml");
    EXPECT_EQ(lines[3], "");
    // The time format depends on the locale, so it is checked only under the C locale.
    if (QLocale::system().name() == "C") {
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(lines[0]).hasMatch())
            << lines[0].toStdString();
    }

    viewer_->reject();  // closing the viewer
    EXPECT_FALSE(monitor_->viewerOpen());
    QFile::remove(QString::fromStdString(aliveFile));
    // Twelve ticks would hold two heartbeats if the monitor kept writing after the viewer was
    // closed.
    tick(12);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(aliveFile)));
}

struct OpeningCase {
    const char* name;
    const char* location;
    bool watchedAsPath;
};

// All three locations are treated as paths: "httpdocs/" is a folder name and an ftp address is not
// fetched.
const OpeningCase kMissingCases[] = {
    {"HttpLikePath", "httpdocs/live.xml", true},
    {"FtpAddress", "ftp://127.0.0.1/game.xml", true},
    {"PlainPath", "nowhere/game.xml", true},
};

class MissingGameTest : public LiveRig, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(MissingGameTest, FirstOpeningShowsABoxThenTheStatusText) {
    const std::string location = GetParam().location;
    const QString expected = "Could not find the game file " + QString::fromStdString(location);
    monitor_->open(location);
    EXPECT_EQ(monitor_->gamePath(), location);
    EXPECT_TRUE(monitor_->gameUrl().empty());
    EXPECT_EQ(messages_.messages(), QStringList{expected});
    EXPECT_EQ(text("lblInfo"), "No data");

    // A second failed opening shows the text in lblInfo and adds no message; notFoundCount then
    // counts both openings.
    monitor_->open(location);
    EXPECT_EQ(messages_.messages(), QStringList{expected});
    EXPECT_EQ(text("lblInfo"), expected);
    EXPECT_EQ(monitor_->notFoundCount(), 2);
    EXPECT_EQ(text("lblBoardHscore"), "");  // no design text: no game is shown yet
}

INSTANTIATE_TEST_SUITE_P(Locations, MissingGameTest, ::testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder named like a scheme holds a game like any other, and the fetched game's local file,
// which the user may keep a game of their own in, is left alone.
TEST_F(LiveMonitorTest, APathBeginningWithHttpIsReadAsAFile) {
    QDir().mkdir("httpdocs");
    writeText("httpdocs/live.xml", gameXml({.version = 4}));
    writeText("game.xml", "<sogame>the user's own</sogame>");
    monitor_->open("httpdocs/live.xml");
    EXPECT_TRUE(monitor_->gameUrl().empty());
    EXPECT_EQ(shownVersion(), "v4");
    EXPECT_EQ(text("lblBoardHscore"), "4");
    // Opening a path must leave the game.xml used by HTTP fetches untouched.
    EXPECT_EQ(readText("game.xml"), "<sogame>the user's own</sogame>");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(LiveMonitorTest, AnAddressInCapitalsIsFetched) {
    LocalHttpServer server;
    server.answer("/live/game.xml", HttpAnswer{200, "OK", QByteArray::fromStdString(gameXml({}))});
    // Passing "HTTP" as the scheme makes the address uppercase; it is still recognized and fetched
    // into game.xml.
    monitor_->open(server.url("/live/game.xml", "HTTP").toStdString());
    EXPECT_EQ(monitor_->gamePath(), "game.xml");
    tick();
    EXPECT_EQ(server.requests().size(), 1);
}

// The status text names the file as the file system spells it; the game's own texts stay 8-bit.
TEST_F(LiveMonitorTest, AFileNameInUtf8ShowsAsWritten) {
    // The name is given as UTF-8 bytes and is expected in lblInfo decoded as UTF-8.
    const std::string name = path("M\xc3\xbcller.xml");
    writeText(name, gameXml({.version = 2}));
    monitor_->open(name);
    EXPECT_EQ(text("lblInfo"), QString::fromUtf8(name.c_str()));
    EXPECT_TRUE(text("lblInfo").endsWith(QString::fromUtf8("/M\u00fcller.xml")));
}

TEST_F(LiveMonitorTest, FtpAddressTickDoesNothing) {
    const std::string aliveFile = path("alive.txt");
    monitor_->setHeartbeatFile(aliveFile);
    monitor_->open("ftp://127.0.0.1/game.xml");
    tick(20);
    // The counters keep the values they have after opening, so these ticks leave them unchanged,
    // and no heartbeat is written.
    EXPECT_EQ(monitor_->heartbeatTicks(), 5);
    EXPECT_EQ(monitor_->fetchTicks(), 15);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(aliveFile)));
}

struct LastPlayCase {
    const char* name;
    GameShape game;
    const char* lastPlay;
};

// Only the last two plays of the current period are shown, oldest first and separated by a
// newline; with three plays, plays 2 and 3 appear.
const LastPlayCase kLastPlayCases[] = {
    {"NoPlays", {.version = 1, .period = 2, .playsInLast = 0}, ""},
    {"OnePlay", {.version = 1, .period = 2, .playsInLast = 1}, "51:00  Play 1 of v1 by Lee, Ann"},
    {"LastTwoOlderFirst",
     {.version = 1, .period = 2, .playsInLast = 3},
     "52:00  Play 2 of v1 by Lee, Ann\n53:00  Play 3 of v1 by Lee, Ann"},
};

class LastPlayTest : public LiveRig, public ::testing::WithParamInterface<LastPlayCase> {};

TEST_P(LastPlayTest, BandShowsTheLastPlaysOfTheCurrentPeriod) {
    writeGame(GetParam().game);
    monitor_->open(gamePath());
    EXPECT_EQ(text("lblBoardLastPlay"), GetParam().lastPlay);
}

INSTANTIATE_TEST_SUITE_P(Plays, LastPlayTest, ::testing::ValuesIn(kLastPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveMonitorTest, PeriodZeroLeavesTheTeamInformationEmpty) {
    writeGame({.version = 1, .period = 0});
    monitor_->open(gamePath());
    EXPECT_EQ(text("lblBoardTmInfo"), "");
    EXPECT_EQ(text("lblBoardPrd"), "0");
}

TEST_F(LiveMonitorTest, TimerCallsTheTickEverySecond) {
    monitor_->startMonitoring();
    EXPECT_TRUE(monitor_->timer().isActive());
    EXPECT_EQ(monitor_->timer().interval(), 1000);
    // The timer is stopped so it cannot fire tick() later in the run.
    monitor_->timer().stop();
}

// An HTTP game: the rig's fetch against a server of the test's own.
class HttpGameTest : public LiveRig {
protected:
    void serve(int version) {
        // Re-registering the path replaces the earlier answer, so later fetches get the new
        // version.
        server_.answer(
            "/live/game.xml",
            HttpAnswer{200, "OK", QByteArray::fromStdString(gameXml({.version = version}))});
    }
    LocalHttpServer server_;
};

TEST_F(HttpGameTest, FetchesOnTheFirstTickAndShowsTheGameOnTheNext) {
    writeText("game.xml", gameXml({.version = 7}));  // stale, from an earlier run
    serve(1);
    monitor_->open(server_.url("/live/game.xml").toStdString());
    EXPECT_EQ(monitor_->gamePath(), "game.xml");
    // Opening an address removes the stale game.xml, so nothing is composed before the first
    // fetch.
    EXPECT_FALSE(QFile::exists("game.xml"));
    EXPECT_TRUE(messages_.messages().isEmpty());
    EXPECT_EQ(compositions_, 0);

    tick();
    EXPECT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(readText("game.xml"), gameXml({.version = 1}));
    EXPECT_EQ(readText("body.htm"), gameXml({.version = 1}));
    EXPECT_TRUE(QFile::exists("header.htm"));
    // The fetching tick only writes the file; the next tick composes it.
    EXPECT_EQ(compositions_, 0);
    tick();
    EXPECT_EQ(shownVersion(), "v1");

    serve(2);
    tick(14);
    EXPECT_EQ(server_.requests().size(), 1);
    // The fetch ran on tick 1, so tick 2 and the 14 ticks after it are the 1st to 15th since then,
    // and this tick is the 16th.
    tick();  // the 16th tick since the last fetch
    EXPECT_EQ(server_.requests().size(), 2);
    tick();
    EXPECT_EQ(shownVersion(), "v2");
}

TEST_F(HttpGameTest, PausedFetchesNothingAndResumeFetchesAtOnce) {
    serve(1);
    monitor_->open(server_.url("/live/game.xml").toStdString());
    monitor_->togglePause();
    // Sixty paused ticks send no request; resuming fetches on the very next tick.
    tick(60);
    EXPECT_TRUE(server_.requests().isEmpty());
    monitor_->togglePause();
    tick();
    EXPECT_EQ(server_.requests().size(), 1);
}

TEST_F(HttpGameTest, FailedFetchIsSilentAndKeepsThePages) {
    serve(1);
    monitor_->open(server_.url("/live/game.xml").toStdString());
    tick(2);
    server_.answer("/live/game.xml", HttpAnswer{500, "Internal Server Error", "down"});
    // Of these 16 ticks, the 15th is the 16th since the first fetch, so exactly one more request
    // goes out. Its 500 answer keeps v1 shown and reports nothing.
    tick(16);
    EXPECT_EQ(server_.requests().size(), 2);
    EXPECT_EQ(shownVersion(), "v1");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

}  // namespace
}  // namespace kelvo
