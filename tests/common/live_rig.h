#pragma once

// The program's viewer side as the live tests need it: the viewer, the player window, the fetch
// and the live game source, working in a fresh current directory. The tests call the tick
// themselves; the timer is never started.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_model.h"
#include "game/game_reader.h"
#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "settings/settings_store.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"
#include "viewer/desktop_feedback.h"
#include "viewer/live_views.h"
#include "viewer/message.h"
#include "viewer/player_window.h"
#include "viewer/viewer_window.h"

namespace kelvo::test_support {

// A small game whose version shows in the caption (as the date), the home score, the goals of
// home player No. 9 and the texts of the plays. playsInLast: plays of the current period.
struct GameShape {
    int version = 1;
    int period = 2;
    int playsInLast = 2;
};

inline std::string gameXml(const GameShape& shape) {
    const std::string v = std::to_string(shape.version);
    std::string xml =
        "<sogame>\n"
        " <venue visid=\"GST\" visname=\"Guests\" homeid=\"HST\" homename=\"Hosts\" date=\"v" +
        v +
        "\" location=\"Brook Field\" start=\"7:00\" attend=\"0\">\n"
        " </venue>\n"
        " <status period=\"" +
        std::to_string(shape.period) +
        "\"></status>\n"
        " <team vh=\"V\" id=\"GST\" name=\"Guests\" record=\"1-0-0\">\n"
        "  <linescore line=\"0,0\" score=\"0\" shots=\"2\"></linescore>\n"
        "  <player uni=\"1\" name=\"Keeper, Ada\" gp=\"1\">\n"
        "   <goalie minutes=\"90:00\" ga=\"" +
        v +
        "\" saves=\"4\"></goalie>\n"
        "  </player>\n"
        "  <player uni=\"5\" name=\"Vale, Bo\" gp=\"1\"><shots sh=\"2\" "
        "sog=\"1\"></shots></player>\n"
        " </team>\n"
        " <team vh=\"H\" id=\"HST\" name=\"Hosts\" record=\"0-1-0\">\n"
        "  <linescore line=\"" +
        v + ",0\" score=\"" + v +
        "\" shots=\"5\"></linescore>\n"
        "  <player uni=\"9\" name=\"Lee, Ann\" gp=\"1\">\n"
        "   <shots g=\"" +
        v +
        "\" a=\"1\" sh=\"5\" sog=\"3\"></shots>\n"
        "  </player>\n"
        " </team>\n"
        " <plays>\n"
        "  <period number=\"1\">\n"
        "   <play vh=\"H\" clock=\"10:00\" text=\"Shot by Lee, Ann\"></play>\n"
        "  </period>\n";
    if (shape.period > 1) {
        xml += "  <period number=\"" + std::to_string(shape.period) + "\">\n";
        for (int k = 1; k <= shape.playsInLast; ++k)
            xml += "   <play vh=\"H\" clock=\"" + std::to_string(50 + k) + ":00\" text=\"Play " +
                   std::to_string(k) + " of v" + v + " by Lee, Ann\"></play>\n";
        xml += "  </period>\n";
    }
    return xml + " </plays>\n</sogame>\n";
}

// Rewrites the file where it is (truncated, then written): the same file as before.
inline void writeTextInPlace(const std::string& path, const std::string& text) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// Writes a new file beside it and renames it over the old one, as most scoring programs do: the
// live source shows such a version at once, while one rewritten in place waits until it settles.
inline void writeText(const std::string& path, const std::string& text) {
    const std::string beside = path + ".writing";
    writeTextInPlace(beside, text);
    std::error_code failed;
    std::filesystem::rename(beside, path, failed);
    ASSERT_FALSE(failed) << failed.message();
}

inline std::string readText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

class LiveRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        settings_.setPath(path("ovraso.ini"));
        viewer_ = std::make_unique<ViewerWindow>(settings_);
        player_ = std::make_unique<PlayerWindow>(season_, career_, viewer_.get());
        monitor_ = std::make_unique<GameSource>(path("1.xml"), fetcher_);
        connectLiveViews(*monitor_, *viewer_, *player_);
        showFetchOnDesktop(fetcher_, nullptr);
        QObject::connect(viewer_.get(), &ViewerWindow::pagesComposed, [this] { ++compositions_; });
    }
    void TearDown() override {
        monitor_.reset();
        player_.reset();
        viewer_.reset();
        QDir::setCurrent(previousDir_);
    }

    std::string path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    std::string gamePath() const { return path("game1.xml"); }
    // Each rewrite has a new size, so it is seen even within the file system's time granularity.
    void writeGame(const GameShape& shape) {
        writeText(gamePath(), gameXml(shape) + std::string(rewrites_++, '\n'));
    }
    void writeGameInPlace(const GameShape& shape) {
        writeTextInPlace(gamePath(), gameXml(shape) + std::string(rewrites_++, '\n'));
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            monitor_->tick();
            waitForFetch();
        }
    }
    // The fetch runs in the event loop: lets a fetch the tick started end. Bounded in time, not in
    // rounds: a round with no event pending returns at once, and a loaded machine answers late.
    void waitForFetch() {
        const QDeadlineTimer deadline(30000);
        while (fetcher_.fetchBusy() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    }
    // The ticks (counted from 1) on which the pages were composed.
    std::vector<int> composingTicks(int ticks) {
        std::vector<int> found;
        for (int k = 1; k <= ticks; ++k) {
            const int before = compositions_;
            tick();
            if (compositions_ != before) found.push_back(k);
        }
        return found;
    }
    QString text(const char* labelName) const {
        return viewer_->findChild<QLabel*>(QString::fromLatin1(labelName))->text();
    }
    // The version of the game the pages were last composed from ("v3"), from the caption.
    QString shownVersion() const {
        return viewer_->windowTitle().section(", ", 1, 1).section(' ', 0, 0);
    }

    QTemporaryDir dir_;
    QString previousDir_;
    MessageCapture messages_;
    SettingsStore settings_;
    SeasonReader season_;
    CareerReader career_;
    HttpFetcher fetcher_;
    std::unique_ptr<ViewerWindow> viewer_;
    std::unique_ptr<PlayerWindow> player_;
    std::unique_ptr<GameSource> monitor_;
    int compositions_ = 0;
    std::size_t rewrites_ = 0;
};

}  // namespace kelvo::test_support
