/*
 * Runs the scoreboard server against a folder or a list of game XML files. It checks, through
 * HTTP, published files and the log, how games get ids and are followed as files appear, change,
 * break, vanish or are renamed, and how they are capped and forgotten. Each test writes files with
 * replaceEntryAtomically and starts a ServeProgram on a port the system picks. Because folder
 * changes are noticed asynchronously, tests wait on the event loop for the outcome. The fixture's
 * one folder and one log file last across both runs of a restart test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

#include "files/file_system.h"
#include "game_xml.h"
#include "loopback_client.h"
#include "serve/serve_program.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::TempDir;
using test::waitUntil;

// Builds a first-period game with homeScore home goals, adding one scorer entry per goal at 11:00,
// 12:00 and so on, so the score and the score list agree.
std::string gameText(int homeScore, const std::string& homeName = "Hosts") {
    GameXml game;
    game.homeName = homeName;
    game.status = R"(period="1" clock="30:00")";
    game.plays = test::periodXml(1, {{"00:00", "START"}});
    game.homeScore = homeScore;
    for (int goal = 1; goal <= homeScore; ++goal)
        game.scores += R"(<score vh="H" prd="1" time="1)" + std::to_string(goal) +
                       R"(:00" uni="9" name="Ann Lee"></score>)";
    return game.text();
}

class ManyGamesTest : public ::testing::Test {
protected:
    // The games folder must exist before any test writes into it.
    void SetUp() override { std::filesystem::create_directory(folder_); }
    ~ManyGamesTest() override { std::fclose(logFile_); }

    // An empty list means the whole folder is followed. A list means only those files are
    // followed, and its first file is also set as the single game.
    ServeOptions options(std::vector<std::string> games = {}) const {
        ServeOptions o;
        o.listen = {"127.0.0.1", 0};
        o.games = std::move(games);
        if (o.games.empty()) {
            o.gamesFolder = folder_;
        } else {
            o.game = o.games.front();
        }
        return o;
    }
    void writeGame(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(replaceEntryAtomically(folder_ + "/" + name, text));
    }
    // Fetches the wall's list of games as JSON text.
    static std::string games(unsigned short port) {
        return test::get(port, "/api/games.json").body;
    }
    static bool lists(unsigned short port, const std::string& part) {
        return games(port).find(part) != std::string::npos;
    }
    // Finds HomeScore by text search; 13 is the length of the quoted key with its colon and
    // opening quote. The value runs to the next quote, and the result is empty when the key is
    // absent.
    static std::string homeScore(unsigned short port, const std::string& id) {
        const std::string body = test::get(port, "/g/" + id + "/api/scoreboard.json").body;
        const std::size_t at = body.find(R"("HomeScore":")");
        return at == std::string::npos ? ""
                                       : body.substr(at + 13, body.find('"', at + 13) - at - 13);
    }
    // Flushes and rewinds the shared log file, so each call returns everything logged so far.
    std::string logged() const {
        std::fflush(logFile_);
        std::rewind(logFile_);
        std::string text;
        for (int c; (c = std::fgetc(logFile_)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    // Counts non-overlapping occurrences of part across the whole log.
    std::size_t loggedCount(const std::string& part) const {
        const std::string text = logged();
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
            ++count;
        return count;
    }
    // Runs the event loop for a while, whatever comes.
    static void runFor(int milliseconds) {
        waitUntil([] { return false; }, milliseconds);
    }

    // Declaration order matters here: folder_ is built from dir_, and log_ writes into logFile_,
    // so each is declared after what it uses.
    TempDir dir_;
    std::string folder_ = dir_.file("games");
    std::FILE* logFile_ = std::tmpfile();
    ServeLog log_{logFile_};
};

// Both file names would give the same id. cup-final.xml keeps the plain id and Cup Final.xml gets
// another. The wall lists cup-final with its sequence number and state, and each id serves its own
// scoreboard.
TEST_F(ManyGamesTest, AFolderOfGamesIsAWallWithAPageForEachGame) {
    writeGame("cup-final.xml", gameText(1));
    writeGame("Cup Final.xml", gameText(2));
    ServeProgram program(options(), log_);
    ASSERT_EQ(program.start(), "");
    ASSERT_NE(program.manyGames(), nullptr);
    const std::vector<std::string> ids = program.manyGames()->ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], "cup-final");
    EXPECT_NE(ids[0], ids[1]);
    const unsigned short port = program.port();
    EXPECT_TRUE(lists(port, R"({"id":"cup-final","href":"g/cup-final/","seq":1,"state":"live")"));
    EXPECT_NE(test::get(port, "/g/cup-final/api/scoreboard.json").body.find(R"("HomeScore":"1")"),
              std::string::npos);
    EXPECT_NE(
        test::get(port, "/g/" + ids[0] + "/api/scoreboard.json").body.find(R"("HomeScore":"2")"),
        std::string::npos);
    program.stop();

    // The same files give the same ids after a restart.
    ServeProgram again(options(), log_);
    ASSERT_EQ(again.start(), "");
    EXPECT_EQ(again.manyGames()->ids(), ids);
    again.stop();
}

// Games run side by side; a file added after start joins the list without a restart.
TEST_F(ManyGamesTest, FilesComeChangeBreakAndGoWhileTheOthersGoOn) {
    writeGame("a.xml", gameText(0, "Alpha"));
    writeGame("b.xml", gameText(0, "Beta"));
    ServeProgram program(options(), log_);
    ASSERT_EQ(program.start(), "");
    const unsigned short port = program.port();

    writeGame("c.xml", gameText(3, "Gamma"));
    EXPECT_TRUE(waitUntil([&] { return lists(port, R"("name":"Gamma","score":"3")"); }));

    // A half-written file keeps its last game; a goal in another shows at once.
    writeGame("a.xml", "<sogame><venue homeid=\"CUT\"");
    writeGame("b.xml", gameText(1, "Beta"));
    EXPECT_TRUE(waitUntil([&] { return lists(port, R"("name":"Beta","score":"1")"); }));
    // This is checked after Beta's goal has shown, so the folder has been looked at since a.xml
    // was cut, and Alpha still shows its last good score.
    EXPECT_TRUE(lists(port, R"("name":"Alpha","score":"0")"));

    // A removed file stays listed, with gone set, and its last scoreboard is still served.
    std::filesystem::remove(folder_ + "/b.xml");
    EXPECT_TRUE(waitUntil([&] {
        return lists(port, R"("id":"b","href":"g/b/","seq":2,)"
                           R"("state":"live","status":"In progress",)"
                           R"("gone":true)");
    })) << games(port);
    EXPECT_NE(test::get(port, "/g/b/api/scoreboard.json").body.find(R"("HomeScore":"1")"),
              std::string::npos);
    program.stop();
}

// Files named on the command line get ids from their base names, and only those ids are served.
TEST_F(ManyGamesTest, GamesNamedOnTheCommandLine) {
    writeGame("one.xml", gameText(1));
    writeGame("two.xml", gameText(2));
    ServeProgram program(options({folder_ + "/one.xml", folder_ + "/two.xml"}), log_);
    ASSERT_EQ(program.start(), "");
    EXPECT_EQ(program.manyGames()->ids(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(test::get(program.port(), "/g/two/").status, 200);
    EXPECT_EQ(test::get(program.port(), "/g/three/").status, 404);
    program.stop();

    // A games folder that does not exist makes start fail with a message naming it.
    ServeOptions missing = options();
    missing.gamesFolder = dir_.file("nowhere");
    ServeProgram refused(missing, log_);
    EXPECT_EQ(refused.start(), "no folder of games " + dir_.file("nowhere"));
}

// With a publish folder, the wall is also written as static files: a page that follows files, its
// script and style, and a folder per game under g/. A game added after start must appear there
// too.
TEST_F(ManyGamesTest, APublishedWallHoldsEveryGameInAFolderOfItsOwn) {
    writeGame("a.xml", gameText(2));
    ServeOptions o = options();
    o.publishFolder = dir_.file("published");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    writeGame("b.xml", gameText(1));
    const std::string published = dir_.file("published");
    EXPECT_TRUE(waitUntil([&] {
        std::string list;
        return std::filesystem::exists(published + "/g/b/scoreboard.json") &&
               readWholeFile(published + "/games.json", list) &&
               list.find(R"("id":"b")") != std::string::npos;
    }));
    program.stop();
    std::string page;
    ASSERT_TRUE(readWholeFile(published + "/index.html", page));
    EXPECT_NE(page.find("<html data-follow=\"files\""), std::string::npos) << page;
    for (const char* file : {"/index.html", "/wall.js", "/live.css", "/g/a/index.html",
                             "/g/a/view.json", "/g/b/overlay.html"})
        EXPECT_TRUE(std::filesystem::exists(published + file)) << file;
}

// An id is tied to its file name, not to the order files arrive in. Cup Final.xml takes a
// non-plain id even alone, and cup-final.xml arriving later gets cup-final. After a restart, each
// name must find its own score again.
TEST_F(ManyGamesTest, AnIdStaysWithItsNameAcrossARestart) {
    writeGame("Cup Final.xml", gameText(2));
    ServeProgram first(options(), log_);
    ASSERT_EQ(first.start(), "");
    const std::string cupFinal = first.manyGames()->ids().at(0);
    EXPECT_NE(cupFinal, "cup-final");
    writeGame("cup-final.xml", gameText(1));
    ASSERT_TRUE(waitUntil([&] { return first.manyGames()->ids().size() == 2; }));
    EXPECT_EQ(first.manyGames()->ids()[1], "cup-final");
    first.stop();

    ServeProgram again(options(), log_);
    ASSERT_EQ(again.start(), "");
    const unsigned short port = again.port();
    EXPECT_TRUE(waitUntil([&] { return homeScore(port, "cup-final") == "1"; }));
    EXPECT_EQ(homeScore(port, cupFinal), "2");
    again.stop();
}

// A name with a byte that is not UTF-8 still gets a lowercased id with that byte replaced. The log
// writes such bytes and escape characters as \x sequences, so no raw escape byte reaches it.
TEST_F(ManyGamesTest, ANameThatIsNotUtf8IsFollowedAndEveryNameIsLoggedSafely) {
    writeGame("D\xfcsseldorf.xml", gameText(4));
    writeGame("red\x1b[31m.xml", gameText(5));
    ServeProgram program(options(), log_);
    ASSERT_EQ(program.start(), "");
    const std::vector<std::string> ids = program.manyGames()->ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(ids[0].starts_with("d-sseldorf--")) << ids[0];
    EXPECT_TRUE(waitUntil([&] { return homeScore(program.port(), ids[0]) == "4"; }));
    program.stop();
    const std::string log = logged();
    EXPECT_NE(log.find("/D\\xfcsseldorf.xml as /g/" + ids[0] + "/ (its name is not UTF-8"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("red\\x1b[31m.xml"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

// With maxGames 3 the first three names are followed and the rest wait. The log reports the number
// waiting and the first waiting file once only, even after f.xml arrives and the folder is looked
// at again.
TEST_F(ManyGamesTest, AtTheCapFilesWaitAndTheLogSaysSoOnce) {
    for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml"})
        writeGame(name, gameText(0));
    ServeOptions o = options();
    o.maxGames = 3;
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    EXPECT_EQ(program.manyGames()->ids(), (std::vector<std::string>{"a", "b", "c"}));
    writeGame("f.xml", gameText(0));
    // Nothing can be waited for here, so the event loop simply runs long enough for the folder to
    // be looked at after f.xml appears.
    runFor(2500);
    EXPECT_EQ(program.manyGames()->ids().size(), 3u);
    EXPECT_EQ(loggedCount("following at most 3 games (--max-games): 2 more game files of " +
                          folder_ + " wait, the first d.xml"),
              1u)
        << logged();
    EXPECT_EQ(loggedCount("following at most"), 1u);

    // A game gone gives way to one that waits.
    std::filesystem::remove(folder_ + "/a.xml");
    EXPECT_TRUE(waitUntil([&] {
        return program.manyGames()->ids() == std::vector<std::string>{"b", "c", "d"};
    }));
    EXPECT_EQ(test::get(program.port(), "/g/a/").status, 404);
    program.stop();
}

TEST_F(ManyGamesTest, AGameRenamedLeavesNoGoneTileAndItsPublishedFolderGoes) {
    writeGame("a.xml", gameText(1));
    writeGame("b.xml", gameText(0));
    ServeOptions o = options();
    o.publishFolder = dir_.file("published");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    const unsigned short port = program.port();
    const std::string published = dir_.file("published");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(published + "/g/a/game.json"); }));
    std::filesystem::rename(folder_ + "/a.xml", folder_ + "/c.xml");
    EXPECT_TRUE(waitUntil([&] {
        return lists(port, R"("id":"c")") && !lists(port, R"("id":"a")");
    })) << games(port);
    EXPECT_EQ(homeScore(port, "c"), "1");
    EXPECT_EQ(test::get(port, "/g/a/api/scoreboard.json").status, 404);
    EXPECT_FALSE(std::filesystem::exists(published + "/g/a"));
    program.stop();
}

// ManyGames is used directly, with a 1.5-second forget delay. A removed file is first logged as
// gone while still listed, then dropped from ids and logged as leaving the wall.
TEST_F(ManyGamesTest, GoneGamesAreForgottenAfterAWhile) {
    writeGame("a.xml", gameText(0));
    writeGame("b.xml", gameText(0));
    LiveOutputs outputs;
    outputs.enableWall();
    ManyGames many(outputs, log_, 10);
    many.setForgetGone(std::chrono::milliseconds(1500));
    ASSERT_EQ(many.start({}, folder_, ""), "");
    std::filesystem::remove(folder_ + "/a.xml");
    EXPECT_TRUE(waitUntil([&] { return loggedCount("a.xml is gone") == 1; }));
    EXPECT_EQ(many.ids().size(), 2u);
    EXPECT_TRUE(waitUntil([&] { return many.ids() == std::vector<std::string>{"b"}; }));
    EXPECT_EQ(loggedCount("a.xml left the wall"), 1u);
    many.stop();
}

// One name created and removed fifty times a second: a look at the folder for a few changes,
// not one for each, and the log says no more than what those looks saw.
TEST_F(ManyGamesTest, FolderChurnIsCoalesced) {
    writeGame("steady.xml", gameText(0));
    ServeProgram program(options(), log_);
    ASSERT_EQ(program.start(), "");
    const std::string text = gameText(1);
    const auto began = std::chrono::steady_clock::now();
    // 100 writes and removals with 20 ms of event loop after each, so about two seconds of churn.
    constexpr int kToggles = 100;
    for (int i = 0; i < kToggles; ++i) {
        if (i % 2 == 0) {
            writeGame("flicker.xml", text);
        } else {
            std::filesystem::remove(folder_ + "/flicker.xml");
        }
        runFor(20);
    }
    program.stop();
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began);
    // Only the gone and back messages for the toggled name count as changes.
    const std::size_t changes =
        loggedCount("flicker.xml is gone") + loggedCount("flicker.xml is back");
    // A look each kRescanAfter at most, each of which logs one change; a look per change would
    // log most of the hundred.
    EXPECT_LE(static_cast<double>(changes), took / ManyGames::kRescanAfter + 2) << logged();
}

}  // namespace
}  // namespace kelvo
