#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "files/file_system.h"
#include "game_xml.h"
#include "loopback_client.h"
#include "serve/serve_program.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::TempDir;

bool runUntil(const std::function<bool()>& done, int limitMs = 5000) {
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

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
    void SetUp() override { std::filesystem::create_directory(folder_); }
    ~ManyGamesTest() override { std::fclose(logFile_); }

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
    static std::string games(unsigned short port) {
        return test::get(port, "/api/games.json").body;
    }
    static bool lists(unsigned short port, const std::string& part) {
        return games(port).find(part) != std::string::npos;
    }

    TempDir dir_;
    std::string folder_ = dir_.file("games");
    std::FILE* logFile_ = std::tmpfile();
    ServeLog log_{logFile_};
};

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

TEST_F(ManyGamesTest, FilesComeChangeBreakAndGoWhileTheOthersGoOn) {
    writeGame("a.xml", gameText(0, "Alpha"));
    writeGame("b.xml", gameText(0, "Beta"));
    ServeProgram program(options(), log_);
    ASSERT_EQ(program.start(), "");
    const unsigned short port = program.port();

    writeGame("c.xml", gameText(3, "Gamma"));
    EXPECT_TRUE(runUntil([&] { return lists(port, R"("name":"Gamma","score":"3")"); }));

    // A half-written file keeps its last game; a goal in another shows at once.
    writeGame("a.xml", "<sogame><venue homeid=\"CUT\"");
    writeGame("b.xml", gameText(1, "Beta"));
    EXPECT_TRUE(runUntil([&] { return lists(port, R"("name":"Beta","score":"1")"); }));
    EXPECT_TRUE(lists(port, R"("name":"Alpha","score":"0")"));

    std::filesystem::remove(folder_ + "/b.xml");
    EXPECT_TRUE(runUntil([&] {
        return lists(port, R"("id":"b","href":"g/b/","seq":2,)"
                           R"("state":"live","status":"In progress",)"
                           R"("gone":true)");
    })) << games(port);
    EXPECT_NE(test::get(port, "/g/b/api/scoreboard.json").body.find(R"("HomeScore":"1")"),
              std::string::npos);
    program.stop();
}

TEST_F(ManyGamesTest, GamesNamedOnTheCommandLine) {
    writeGame("one.xml", gameText(1));
    writeGame("two.xml", gameText(2));
    ServeProgram program(options({folder_ + "/one.xml", folder_ + "/two.xml"}), log_);
    ASSERT_EQ(program.start(), "");
    EXPECT_EQ(program.manyGames()->ids(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(test::get(program.port(), "/g/two/").status, 200);
    EXPECT_EQ(test::get(program.port(), "/g/three/").status, 404);
    program.stop();

    ServeOptions missing = options();
    missing.gamesFolder = dir_.file("nowhere");
    ServeProgram refused(missing, log_);
    EXPECT_EQ(refused.start(), "no folder of games " + dir_.file("nowhere"));
}

TEST_F(ManyGamesTest, APublishedWallHoldsEveryGameInAFolderOfItsOwn) {
    writeGame("a.xml", gameText(2));
    ServeOptions o = options();
    o.publishFolder = dir_.file("published");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    writeGame("b.xml", gameText(1));
    const std::string published = dir_.file("published");
    EXPECT_TRUE(runUntil([&] {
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

}  // namespace
}  // namespace kelvo
