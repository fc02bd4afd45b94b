#include "live/game_source.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "live_rig.h"
#include "local_http_server.h"
#include "viewer/viewer_widgets.h"

namespace kelvo {
namespace {

// The live rig and its game files, the local web server.
using namespace test_support;
using Clock = GameSnapshot::Clock;

class GameSourceTest : public LiveRig {
protected:
    // Runs the event loop until the pages were composed once more, at most limitMs.
    bool composedWithin(int limitMs) {
        const int before = compositions_;
        QElapsedTimer waited;
        waited.start();
        while (compositions_ == before && waited.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return compositions_ != before;
    }
    void cutOff(const GameShape& shape) {
        const std::string full = gameXml(shape);
        writeText(gamePath(), full.substr(0, full.size() * 2 / 3));
    }
    QStringList lines(const char* listName) const {
        return listLines(viewer_->findChild<QListView*>(QString::fromLatin1(listName)));
    }
    QString playerPlays() const {
        return player_->findChild<QPlainTextEdit*>("memoPlays")->toPlainText();
    }
    // A game of `goals` home goals, each in its line score, its list and its GOAL plays, version
    // `goals`'s number in its last play; every version has the same length, its list of goals
    // padded, and more than 20,000 bytes of plays before its GOAL plays.
    static std::string mixingGame(int goals) {
        constexpr int kMostGoals = 3;
        const std::string listed =
            "  <score vh=\"H\" prd=\"1\" time=\"10:00\" name=\"Lee, Ann\"></score>\n";
        std::string xml =
            "<sogame>\n <venue homeid=\"HST\" homename=\"Hosts\" visid=\"GST\" "
            "visname=\"Guests\"></venue>\n <status period=\"1\"></status>\n"
            " <team vh=\"H\" id=\"HST\" name=\"Hosts\"><linescore line=\"" +
            std::to_string(goals) + "\" score=\"" + std::to_string(goals) +
            "\"></linescore></team>\n <scores>\n";
        for (int k = 0; k < kMostGoals; ++k)
            xml += k < goals ? listed : std::string(listed.size(), ' ');
        xml += " </scores>\n <plays>\n  <period number=\"1\">\n";
        for (int k = 0; k < 250; ++k)
            xml += "   <play vh=\"V\" clock=\"5:00\" action=\"FOUL\" text=\"Foul number " +
                   std::to_string(1000 + k) + " on the visitors\"></play>\n";
        for (int k = 0; k < kMostGoals; ++k)
            xml += std::string("   <play vh=\"H\" clock=\"10:00\" action=\"") +
                   (k < goals ? "GOAL\" text=\"GOAL" : "SHOT\" text=\"SHOT") +
                   " by Lee, Ann\"></play>\n";
        return xml + "   <play clock=\"90:00\" action=\"END\" text=\"END VERSION " +
               std::to_string(goals) + "\"></play>\n  </period>\n </plays>\n</sogame>\n";
    }
};

// The scoring program halfway through its write: every view keeps composing from the last
// complete game, whatever the user does before the next complete load.
TEST_F(GameSourceTest, ACutOffRewriteLeavesEveryViewOnTheLastCompleteGame) {
    writeGame({.version = 1, .period = 2, .playsInLast = 3});
    monitor_->open(gamePath());
    player_->openPlayerFromLine(kHome, "9  Lee, Ann");
    const QString playsBefore = playerPlays();
    ASSERT_TRUE(playsBefore.contains("Play 3 of v1")) << playsBefore.toStdString();

    cutOff({.version = 2, .period = 2, .playsInLast = 3});
    tick();
    EXPECT_EQ(monitor_->lastLoad().status, LoadResult::Status::kIncomplete);

    viewer_->findChild<QPushButton*>("btn2nd")->click();
    EXPECT_EQ(lines("lbPlays").size(), 3);
    EXPECT_TRUE(lines("lbPlays").last().contains("Play 3 of v1"));

    QListView* roster = viewer_->findChild<QListView*>("lbHroster");
    roster->setCurrentIndex(roster->model()->index(0, 0));
    viewer_->onPlayerListActivated(roster, kHome);
    EXPECT_TRUE(player_->windowTitle().endsWith("Lee, Ann"))
        << player_->windowTitle().toStdString();
    player_->refreshPlayer();
    EXPECT_EQ(playerPlays(), playsBefore);
    EXPECT_EQ(shownVersion(), "v1");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(GameSourceTest, AFirstLoadOfACutOffFileShowsNoGame) {
    cutOff({.version = 1});
    monitor_->open(gamePath());
    EXPECT_EQ(monitor_->shownGame(), nullptr);
    EXPECT_EQ(compositions_, 0);
    viewer_->findChild<QPushButton*>("btn1st")->click();
    EXPECT_TRUE(lines("lbPlays").isEmpty());
}

struct FailureCase {
    const char* name;
    bool present;
    bool cut;
    LoadResult::Status status;
    const char* description;
};

const FailureCase kFailureCases[] = {
    {"Missing", false, false, LoadResult::Status::kNotFound, "not found"},
    {"CutOff", true, true, LoadResult::Status::kIncomplete, "incomplete: the file ends at byte "},
    {"Complete", true, false, LoadResult::Status::kComplete, "complete"},
};

class LoadResultTest : public LiveRig, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadResultTest, SaysWhyALoadFailed) {
    const FailureCase& c = GetParam();
    const std::string full = gameXml({});
    if (c.present) writeText(gamePath(), c.cut ? full.substr(0, 200) : full);
    GameModel model;
    GameReader loader(model, path("1.xml"));
    const LoadResult result = loader.loadGame(gamePath());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(static_cast<bool>(result), c.status == LoadResult::Status::kComplete);
    EXPECT_TRUE(result.description().starts_with(c.description)) << result.description();
    if (c.cut) {
        EXPECT_EQ(result.offset, 200u);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadResultTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file watch runs the change check at once: no tick is called here.
TEST_F(GameSourceTest, AnInPlaceRewriteReachesThePagesWithoutTheTick) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    QSignalSpy changed(monitor_.get(), &GameSource::gameChanged);
    writeGameInPlace({.version = 2});
    EXPECT_TRUE(changed.wait(2000));
    EXPECT_EQ(shownVersion(), "v2");
    EXPECT_EQ(text("lblBoardHscore"), "2");
}

// A file renamed into place is complete and shown at the first look. A file rewritten in place
// may be caught between two of its writer's pieces: it is shown once it has stayed the same for
// the settle time, by the source's own timer, with no further change or tick to prompt it.
TEST_F(GameSourceTest, AVersionWrittenInPlaceIsShownOnceItsFileSettles) {
    struct Case {
        const char* name;
        void (*write)(const std::string& path, const std::string& text);
        bool atOnce;
    };
    const Case cases[] = {
        {"renamed into place", writeText, true},
        {"truncated and written", writeTextInPlace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeGame({.version = 1});
        monitor_->open(gamePath());
        c.write(gamePath(), gameXml({.version = 2}) + "\n\n\n");
        QElapsedTimer sinceWritten;
        sinceWritten.start();
        tick();
        EXPECT_EQ(shownVersion(), c.atOnce ? "v2" : "v1");
        if (c.atOnce) continue;
        tick();
        EXPECT_EQ(shownVersion(), "v1");
        while (shownVersion() != "v2" && sinceWritten.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        EXPECT_EQ(shownVersion(), "v2");
        EXPECT_GE(sinceWritten.elapsed(), GameSource::kInPlaceSettle.count());
    }
}

// The head of version 2 written over version 3, cut after the list of goals: its line score and
// list say 2 goals, its plays hold 3 GOAL plays and version 3's last play. It is never shown,
// and version 2 is once its writer has finished.
TEST_F(GameSourceTest, AMixCutAfterTheListOfGoalsIsNeverShown) {
    const std::string second = mixingGame(2);
    const std::string third = mixingGame(3);
    ASSERT_EQ(second.size(), third.size());
    constexpr std::size_t kCut = 20'000;
    ASSERT_LT(second.find("</scores>"), kCut);
    ASSERT_GT(second.find("action=\"GOAL\""), kCut);
    writeText(gamePath(), third);
    monitor_->open(gamePath());
    QSignalSpy changed(monitor_.get(), &GameSource::gameChanged);
    auto overwrite = [this](const std::string& bytes) {
        QFile file(QString::fromStdString(gamePath()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    overwrite(second.substr(0, kCut));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 700) {
        tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(text("lblBoardHscore"), "3");
    overwrite(second);
    while (changed.isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(text("lblBoardHscore"), "2");
    EXPECT_TRUE(text("lblBoardLastPlay").contains("END VERSION 2"))
        << text("lblBoardLastPlay").toStdString();
}

TEST_F(GameSourceTest, AWriteThenRenameReachesThePagesWithoutTheTick) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    QSignalSpy changed(monitor_.get(), &GameSource::gameChanged);
    writeText(path("game1.xml.tmp"), gameXml({.version = 2}));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(gamePath())));
    ASSERT_TRUE(QFile::rename(QString::fromStdString(path("game1.xml.tmp")),
                              QString::fromStdString(gamePath())));
    EXPECT_TRUE(changed.wait(200));
    EXPECT_EQ(shownVersion(), "v2");
    // The renamed file is watched again: the next rewrite is seen too.
    writeGame({.version = 3});
    EXPECT_TRUE(composedWithin(200));
    EXPECT_EQ(shownVersion(), "v3");
}

TEST_F(GameSourceTest, PauseStopsTheWatchAndTheTickUntilResumed) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    viewer_->findChild<QPushButton*>("btnPause")->click();
    writeGame({.version = 2});
    EXPECT_FALSE(composedWithin(300));
    tick(3);
    EXPECT_EQ(shownVersion(), "v1");
    viewer_->findChild<QPushButton*>("btnPause")->click();
    tick();
    EXPECT_EQ(shownVersion(), "v2");
}

TEST_F(GameSourceTest, EachCompleteLoadIsAnnouncedOnceWithTheNextSequenceNumber) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    const SnapshotPtr first = monitor_->shownGame();
    ASSERT_NE(first, nullptr);
    writeGame({.version = 2});
    tick();
    const SnapshotPtr second = monitor_->shownGame();
    EXPECT_EQ(second->sequence, first->sequence + 1);
    EXPECT_EQ(viewer_->shownGame(), second);
    // The earlier snapshot is untouched by the later load.
    EXPECT_EQ(first->texts.board.homeScore, "1");
    EXPECT_EQ(second->texts.board.homeScore, "2");
}

// After any load the pages are those of a fresh start on that file: nothing of the game shown
// before carries over.
TEST_F(GameSourceTest, ASecondGameOverTheFirstShowsAsIfOpenedFresh) {
    const std::string hockey =
        "<sogame>\n <venue visid=\"AAA\" visname=\"Alpha\" homeid=\"BBB\" homename=\"Beta\" "
        "fhk=\"1\"></venue>\n <status period=\"1\"></status>\n"
        " <team vh=\"H\" id=\"BBB\" name=\"Beta\"><linescore line=\"1\" score=\"1\"></linescore>\n"
        "  <totals><shots sh=\"22\"></shots><goalie saves=\"5\"></goalie></totals>\n"
        " </team>\n</sogame>\n";
    writeText(gamePath(), hockey);
    monitor_->open(gamePath());
    writeGame({.version = 4});
    tick();
    const QString afterSecond = text("lblBoardTmInfo") + lines("lbTeamShots").join('\n');

    LiveRig::TearDown();
    LiveRig::SetUp();
    writeGame({.version = 4});
    monitor_->open(gamePath());
    EXPECT_EQ(text("lblBoardTmInfo") + lines("lbTeamShots").join('\n'), afterSecond);
}

struct HealthCase {
    const char* name;
    int changedSecondsAgo;
    int failingSecondsAgo;  // -1: the last load was complete
    GameHealth::State state;
};

const HealthCase kHealthCases[] = {
    {"Fresh", 30, -1, GameHealth::State::kFresh},
    {"StaleAfterTwoMinutes", 121, -1, GameHealth::State::kStale},
    {"FailingBriefly", 30, 5, GameHealth::State::kFresh},
    {"FailingForMoreThanTenSeconds", 30, 11, GameHealth::State::kFailing},
};

class HealthTest : public GameSourceTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthTest, TheIndicatorSaysHowCurrentTheShownGameIs) {
    const HealthCase& c = GetParam();
    writeGame({.version = 1});
    monitor_->open(gamePath());
    Clock::time_point now =
        monitor_->shownGame()->changedAt + std::chrono::seconds(c.changedSecondsAgo);
    if (c.failingSecondsAgo >= 0) {
        cutOff({.version = 2});
        tick();
        now = Clock::now() + std::chrono::seconds(c.failingSecondsAgo);
        if (c.state == GameHealth::State::kFresh) now = Clock::now();
    }
    const GameHealth health = monitor_->health(now);
    EXPECT_EQ(health.state, c.state);
    if (c.state == GameHealth::State::kFailing) {
        EXPECT_TRUE(health.failure.starts_with("incomplete")) << health.failure;
    }

    viewer_->showHealth(health);
    const QLabel* dot = viewer_->findChild<QLabel*>("lblFreshness");
    EXPECT_FALSE(dot->isHidden());
    EXPECT_TRUE(dot->toolTip().startsWith("Updated ")) << dot->toolTip().toStdString();
    EXPECT_EQ(text("lblInfo"), QString::fromStdString(gamePath()));
}

INSTANTIATE_TEST_SUITE_P(States, HealthTest, ::testing::ValuesIn(kHealthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A finished game is expected to stay as it is: however long it has not changed, it is final,
// never stale; an unreadable file still says so.
TEST_F(GameSourceTest, AFinalGameIsNeverStale) {
    std::string xml = gameXml({.version = 1});
    xml.replace(xml.find("<status "), 8, "<status complete=\"Y\" ");
    writeText(gamePath(), xml);
    monitor_->open(gamePath());
    ASSERT_TRUE(monitor_->shownGame());
    const Clock::time_point changedAt = monitor_->shownGame()->changedAt;
    for (const auto later : {std::chrono::seconds(30), std::chrono::seconds(3 * 3600)}) {
        const GameHealth health = monitor_->health(changedAt + later);
        EXPECT_EQ(health.state, GameHealth::State::kFinal);
    }
    cutOff({.version = 2});
    tick();
    EXPECT_EQ(monitor_->health(Clock::now() + std::chrono::seconds(11)).state,
              GameHealth::State::kFailing);
}

// The stale state counts whole minutes since the last change, for its words.
TEST_F(GameSourceTest, StaleHealthCountsTheMinutesWithoutAChange) {
    writeGame({.version = 1});
    monitor_->open(gamePath());
    const Clock::time_point changedAt = monitor_->shownGame()->changedAt;
    const GameHealth health = monitor_->health(changedAt + std::chrono::seconds(5 * 60 + 59));
    EXPECT_EQ(health.state, GameHealth::State::kStale);
    EXPECT_EQ(health.unchangedFor, std::chrono::minutes(5));
}

class HttpSourceTest : public LiveRig {
protected:
    LocalHttpServer server_;
};

// The fetch runs in the event loop: a tick returns at once, and closing the viewer while the
// answer is on its way leaves the fetch to end normally.
TEST_F(HttpSourceTest, AFetchInFlightWhenTheViewerClosesEndsNormally) {
    server_.answer("/live/game.xml", HttpAnswer{200, "OK", QByteArray::fromStdString(gameXml({}))});
    monitor_->open(server_.url("/live/game.xml").toStdString());
    monitor_->tick();
    EXPECT_TRUE(fetcher_.fetchBusy());
    viewer_->reject();
    EXPECT_FALSE(monitor_->viewerOpen());
    waitForFetch();
    EXPECT_FALSE(fetcher_.fetchBusy());
    EXPECT_TRUE(fetcher_.fetchSucceeded());
    EXPECT_EQ(readText("game.xml"), gameXml({}));
    // A fetch asked for during a fetch is dropped.
    fetcher_.startFetch(server_.url("/live/game.xml"), "first.xml", false);
    fetcher_.startFetch(server_.url("/live/game.xml"), "other.xml", false);
    waitForFetch();
    EXPECT_TRUE(QFile::exists("first.xml"));
    EXPECT_FALSE(QFile::exists("other.xml"));
}

struct BadAnswerCase {
    const char* name;
    HttpAnswer answer;
};

const BadAnswerCase kBadAnswers[] = {
    {"HtmlPage", {200, "OK", "<html><body>Maintenance</body></html>"}},
    {"CutOffGame", {200, "OK", QByteArray::fromStdString(gameXml({.version = 2}).substr(0, 300))}},
    {"Empty", {200, "OK", ""}},
};

class BadAnswerTest : public HttpSourceTest, public ::testing::WithParamInterface<BadAnswerCase> {};

// A success status with a body that is no complete game keeps the last good game on disk and on
// screen, and says so in the status text.
TEST_P(BadAnswerTest, KeepsTheLastGoodGame) {
    const QString address = server_.url("/live/game.xml");
    server_.answer("/live/game.xml", HttpAnswer{200, "OK", QByteArray::fromStdString(gameXml({}))});
    monitor_->open(address.toStdString());
    tick(2);
    ASSERT_EQ(shownVersion(), "v1");
    const std::string workCopy = readText(path("1.xml"));

    server_.answer("/live/game.xml", GetParam().answer);
    tick(16);
    EXPECT_EQ(server_.requests().size(), 2);
    EXPECT_EQ(readText("game.xml"), gameXml({}));
    EXPECT_EQ(readText(path("1.xml")), workCopy);
    EXPECT_EQ(text("lblInfo"), "Could not load: " + address);
    tick();
    EXPECT_EQ(shownVersion(), "v1");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest, ::testing::ValuesIn(kBadAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// Until a first game is shown the band holds no design placeholder, and the status says what is
// awaited.
TEST_F(HttpSourceTest, TheBandStaysEmptyAndTheStatusSaysWhatIsAwaited) {
    const std::string full = gameXml({});
    writeText(gamePath(), full.substr(0, 150));
    monitor_->open(gamePath());
    for (const char* name : {"lblBoardHomeid", "lblBoardHscore", "lblBoardPrd", "lblBoardVisid",
                             "lblBoardVscore", "lblBoardTmInfo", "lblBoardLastPlay"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text(name), "");
    }
    EXPECT_EQ(text("lblInfo"), QString::fromStdString("Waiting for the game file " + gamePath() +
                                                      " (incomplete: the file ends at byte 150)"));
    monitor_->open(server_.url("/nothing.xml").toStdString());
    EXPECT_EQ(text("lblInfo"), "Waiting for the game file game.xml");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

// A game whose line score disagrees with its list of goals may be a file written in place that
// mixes two versions: it is shown once the file has stayed unchanged for a second. A box score
// kept by hand, without a list of goals, and a game that agrees are shown at once.
TEST_F(GameSourceTest, AGameThatDisagreesWithItselfWaitsUntilItsFileSettles) {
    const std::string goals =
        " <scores>\n  <score vh=\"H\" prd=\"1\" time=\"10:00\" name=\"Lee, Ann\"></score>\n"
        " </scores>\n";
    const std::string goalPlay = "   <play vh=\"H\" action=\"GOAL\" text=\"GOAL\"></play>\n";
    struct Case {
        const char* name;
        int homeScore;
        bool withList;
        bool atOnce;
        int goalPlays = 0;
    };
    const Case cases[] = {
        {"score 1, one goal listed", 1, true, true},
        {"score 2, one goal listed", 2, true, false},
        {"score 2, no list", 2, false, true},
        {"score 1, one goal listed, one GOAL play", 1, true, true, 1},
        {"score 1, one goal listed, two GOAL plays", 1, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor_ = std::make_unique<GameSource>(path("1.xml"), fetcher_);
        std::string xml = gameXml({.version = c.homeScore});
        if (c.withList) xml.insert(xml.find(" <plays>"), goals);
        for (int k = 0; k < c.goalPlays; ++k) xml.insert(xml.find("  </period>"), goalPlay);
        writeText(gamePath(), xml);
        QSignalSpy changed(monitor_.get(), &GameSource::gameChanged);
        monitor_->open(gamePath());
        EXPECT_EQ(changed.count(), c.atOnce ? 1 : 0);
        if (c.atOnce) continue;
        QElapsedTimer waited;
        waited.start();
        while (changed.isEmpty() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_GE(waited.elapsed(), 500);
        ASSERT_NE(monitor_->shownGame(), nullptr);
    }
}

}  // namespace
}  // namespace kelvo
