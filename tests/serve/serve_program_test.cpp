/*
 * Runs ServeProgram end to end on a loopback port against temporary files, and checks what it
 * serves over HTTP, what it writes to the cards and publish folders, and what it logs. Each test
 * builds options and calls start(), which returns an empty string on success or a one-line reason.
 * It then uses port() and source() and ends with stop(). Log lines are read back from a temporary
 * file shared with the fixture's ServeLog. Games load in the background, so tests poll with
 * waitUntil rather than expecting a game right after start.
 */
#include "serve/serve_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <filesystem>

#include "load_snapshot.h"
#include "local_http_server.h"
#include "loopback_client.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace kelvo {
namespace {

using test::TempDir;
using test::waitUntil;
using test_support::HttpAnswer;
using test_support::LocalHttpServer;

// Gives each test a temporary folder and a log that writes to a temporary file. logFile_ is
// declared before log_, so the file is open when the log is built.
class ServeProgramTest : public ::testing::Test {
protected:
    ServeOptions options(const std::string& game, const std::string& publish = {}) const {
        ServeOptions o;
        o.listen = {"127.0.0.1", 0};
        o.game = game;
        o.publishFolder = publish;
        return o;
    }
    std::string logged() const {
        std::rewind(logFile_);
        // Reads at most 8192 bytes, enough for the few lines these tests log, then cuts the string
        // to what was read.
        std::string text(8192, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), logFile_));
        // The log writes on after a read only from a position set anew.
        std::fseek(logFile_, 0, SEEK_END);
        return text;
    }
    ~ServeProgramTest() override { std::fclose(logFile_); }

    TempDir dir_;
    std::FILE* logFile_ = std::tmpfile();
    ServeLog log_{logFile_};
};

TEST_F(ServeProgramTest, AMissingGameServesThePagesAndTheGameOnceItComes) {
    const std::string game = dir_.file("game.xml");
    ServeProgram program(options(game), log_);
    ASSERT_EQ(program.start(), "");
    const unsigned short port = program.port();
    EXPECT_EQ(test::get(port, "/").status, 200);
    // The pages are up before the game exists, but the scoreboard feed answers 503 until a game
    // has loaded.
    EXPECT_EQ(test::get(port, "/api/scoreboard.json").status, 503);
    std::filesystem::copy_file(test::sampleGame(), game);
    // Copying the sample in afterwards must be noticed without a restart.
    ASSERT_TRUE(waitUntil([&] { return program.source().shownGame() != nullptr; }));
    const test::Reply feed = test::get(port, "/api/scoreboard.json");
    EXPECT_EQ(feed.status, 200);
    EXPECT_NE(feed.body.find(R"("HomeScore":"7")"), std::string::npos);
    program.stop();
    const std::string log = logged();
    EXPECT_NE(log.find("kelvo-serve: serving http://127.0.0.1:" + std::to_string(port) + "/\n"),
              std::string::npos)
        << log;
    // Both the missing file and the later load, with snapshot number 1, are logged.
    EXPECT_NE(log.find("kelvo-serve: Could not find the game file " + game + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("kelvo-serve: game " + game + " loaded (snapshot 1)\n"), std::string::npos)
        << log;
}

// The cards folder gets every moment's card so far; the server and the publish folder draw the
// cards with the PDF's renderer.
TEST_F(ServeProgramTest, CardsInTheFolderOnTheServerAndPublished) {
    const std::string game = dir_.file("game.xml");
    std::filesystem::copy_file(test::sampleGame(), game);
    ServeOptions o = options(game, dir_.file("publish"));
    o.cardsFolder = dir_.file("cards");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    ASSERT_NE(program.source().shownGame(), nullptr);
    // A card asked for at 1200x630 is a PNG, recognised by the three signature letters after the
    // first byte.
    const test::Reply card = test::get(program.port(), "/api/card/final.png?size=1200x630");
    EXPECT_EQ(card.status, 200);
    EXPECT_EQ(card.header("Content-Type"), "image/png");
    EXPECT_EQ(card.body.substr(1, 3), "PNG");
    const QString published = QString::fromStdString(dir_.file("publish") + "/final.png");
    // Publishing goes on after start returns, so the test waits up to a minute for the first card
    // to appear.
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(published); }, 60000));
    program.stop();
    for (const char* name :
         {"final.png", "period-1.png", "period-2.png", "goal-1-30.png", "goal-7-90+2.png"}) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_.file("cards") + "/" + name))) << name;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_.file("publish") + "/" + name)))
            << name;
    }
    // The size asked for over HTTP is also published, under a name that carries the moment and the
    // size.
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(dir_.file("publish") + "/card-final-1200x630.png")));
}

TEST_F(ServeProgramTest, ACutOffRewriteIsLoggedAndTheLastGameStays) {
    const std::string game = dir_.file("game.xml");
    std::filesystem::copy_file(test::sampleGame(), game);
    ServeProgram program(options(game, dir_.file("publish")), log_);
    ASSERT_EQ(program.start(), "");
    ASSERT_NE(program.source().shownGame(), nullptr);
    // Overwrites the game with a cut-off document while the program runs.
    dir_.write("game.xml", "<sogame><venue homeid=\"CUT\"");
    ASSERT_TRUE(waitUntil([&] {
        return logged().find("could not load " + game + ": incomplete") != std::string::npos;
    }));
    // The feed still shows the game that loaded before the cut.
    EXPECT_NE(test::get(program.port(), "/api/scoreboard.json").body.find(R"("HomeShort":"HOL")"),
              std::string::npos);
    program.stop();
}

// The folder it was started in may hold a scorer's own game.xml: the fetch never writes there.
TEST_F(ServeProgramTest, AnHttpGameIsFetchedIntoAFolderOfItsOwnAndLoggedByItsAddress) {
    LocalHttpServer web;
    QFile sample(QString::fromStdString(test::sampleGame()));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // The local web server hands out the sample game at one path.
    web.answer("/live/game.xml", HttpAnswer{200, "OK", sample.readAll()});
    const QString previous = QDir::currentPath();
    // The working folder becomes the temporary folder, which holds its own game.xml, to show that
    // the fetch writes into fetchFolder instead.
    QDir::setCurrent(QString::fromStdString(dir_.path().string()));
    dir_.write("game.xml", "the scorer's own\n");
    const std::string address = web.url("/live/game.xml").toStdString();
    ServeOptions o = options(address);
    o.fetchFolder = dir_.file("fetch");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    const bool shown = waitUntil([&] { return program.source().shownGame() != nullptr; });
    // gamePath() names the fetched copy, expected two levels below the fetch folder, in a folder
    // of its own.
    const std::filesystem::path fetched(program.source().gamePath());
    const bool fetchedThere = std::filesystem::exists(fetched) &&
                              fetched.parent_path().parent_path() == dir_.path() / "fetch";
    // Results are gathered, the program stopped and the working folder restored before any ASSERT,
    // so a failure cannot leave the process in the temporary folder.
    program.stop();
    QDir::setCurrent(previous);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(fetchedThere) << fetched;
    EXPECT_EQ(test::readBytes(dir_.file("game.xml")), "the scorer's own\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "header.htm"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "body.htm"));
    EXPECT_FALSE(std::filesystem::exists(fetched.parent_path()));  // gone with the program
    const std::string log = logged();
    // The log names the game by its address, not by the path of the fetched file.
    EXPECT_NE(log.find("kelvo-serve: game " + address + " loaded (snapshot 1)\n"),
              std::string::npos)
        << log;
    // Before the first fetch the game has not come: that is no failure.
    EXPECT_EQ(log.find("could not load"), std::string::npos) << log;
}

TEST_F(ServeProgramTest, ThePlayerDocumentsAddTheSeasonAndCareerFiles) {
    const std::string game = dir_.file("game.xml");
    std::filesystem::copy_file(test::sampleGame(), game);
    ServeOptions o = options(game);
    // Home gets season and career files from the samples, while the visitor's season file does not
    // exist; the missing one is logged and the start still succeeds.
    o.seasonFile[kHome] = KELVO_SOURCE_DIR "/samples/hseas.xml";
    o.careerFile[kHome] = KELVO_SOURCE_DIR "/samples/hcar.xml";
    o.seasonFile[kVisitor] = dir_.file("missing-season.xml");
    ServeProgram program(o, log_);
    ASSERT_EQ(program.start(), "");
    // The player document for team H, uni 9, gains Season and Career rows with the figures from
    // those files.
    const test::Reply player = test::get(program.port(), "/api/player.json?team=H&uni=9");
    program.stop();
    EXPECT_EQ(player.status, 200);
    EXPECT_NE(player.body.find("Season     8   3     19"), std::string::npos) << player.body;
    EXPECT_NE(player.body.find("Career    21  11     53"), std::string::npos) << player.body;
    EXPECT_NE(logged().find("kelvo-serve: Unable to locate season file " +
                            dir_.file("missing-season.xml") + "\n"),
              std::string::npos)
        << logged();
}

// One way for start() to fail: a name for the trace, a builder of options from the temporary
// folder and a taken port, and the text the reason must begin with.
struct StartFailure {
    const char* name;
    std::function<ServeOptions(const TempDir&, unsigned short takenPort)> options;
    const char* reasonStart;
};

TEST_F(ServeProgramTest, WhatStopsTheStartIsOneLine) {
    // A second web server holds a port so that the first case can ask for it.
    web::WebServer other;
    const web::StartResult taken = other.start("127.0.0.1", 0);
    ASSERT_TRUE(taken);
    const std::string plainFile = dir_.write("plain-file", "x");
    const StartFailure cases[] = {
        {"port in use",
         [&](const TempDir& dir, unsigned short port) {
             ServeOptions o = options(dir.file("game.xml"));
             o.listen.port = port;
             return o;
         },
         "Port "},
        {"publish folder under a file",
         [&](const TempDir& dir, unsigned short) {
             return options(dir.file("game.xml"), plainFile + "/publish");
         },
         "cannot publish to "},
        {"publish folder of someone else's",
         [&](const TempDir& dir, unsigned short) {
             std::filesystem::create_directories(dir.path() / "theirs");
             dir.write("theirs/index.html", "<p>mine</p>\n");
             return options(dir.file("game.xml"), dir.file("theirs"));
         },
         "cannot publish to "},
        {"missing lookup file",
         [&](const TempDir& dir, unsigned short) { return options("@" + dir.file("none.txt")); },
         "Cannot find lookup file "},
        {"lookup file without line ends",
         [&](const TempDir& dir, unsigned short) {
             const std::string lookup = dir.write("large.txt", "");
             // A file of 256 << 20 bytes with no line end at all; the start is expected to fail on
             // its first line.
             std::filesystem::resize_file(lookup, 256u << 20);  // sparse: costs no disk
             return options("@" + lookup);
         },
         "The first line of lookup file "},
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        ServeProgram program(c.options(dir_, taken.port), log_);
        const std::string why = program.start();
        // rfind from position 0 checks that the reason starts with the expected text.
        EXPECT_EQ(why.rfind(c.reasonStart, 0), 0u) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

TEST_F(ServeProgramTest, AFolderOfSomeoneElsesIsPublishedOverOnlyWhenAsked) {
    std::filesystem::create_directories(dir_.path() / "theirs");
    dir_.write("theirs/index.html", "<p>mine</p>\n");
    const std::string game = dir_.file("game.xml");
    std::filesystem::copy_file(test::sampleGame(), game);
    {
        // In its own block so that the refused program is gone before the next ones start.
        ServeProgram refused(options(game, dir_.file("theirs")), log_);
        EXPECT_EQ(refused.start(), "cannot publish to " + dir_.file("theirs") +
                                       ": it holds files Kelvo did not write (index.html); "
                                       "--publish-over replaces them");
    }
    // The refusal left the other program's file as it was.
    EXPECT_EQ(test::readBytes(dir_.file("theirs/index.html")), "<p>mine</p>\n");
    ServeOptions over = options(game, dir_.file("theirs"));
    over.publishOver = true;
    ServeProgram program(over, log_);
    ASSERT_EQ(program.start(), "");
    // A second program on the same folder is refused while the first one still publishes there.
    ServeProgram second(options(game, dir_.file("theirs")), log_);
    EXPECT_EQ(second.start(), "cannot publish to " + dir_.file("theirs") +
                                  ": another program publishes a game there");
    program.stop();
    // With publishOver set, the foreign index.html has been replaced.
    EXPECT_NE(test::readBytes(dir_.file("theirs/index.html")), "<p>mine</p>\n");
}

// A writer that cuts the file and writes it again leaves it incomplete for moments: only a
// failure that lasts is logged, and its end once.
TEST_F(ServeProgramTest, OnlyLastingLoadFailuresAreLogged) {
    const std::string game = dir_.file("game.xml");
    std::filesystem::copy_file(test::sampleGame(), game);
    const std::string whole = test::readBytes(game);
    ServeProgram program(options(game), log_);
    ASSERT_EQ(program.start(), "");
    // Twenty half-writes, each followed by the whole file, about 30 ms apart, then 1.5 s of quiet;
    // none of these brief failures may reach the log.
    constexpr int kRewrites = 20;
    for (int i = 0; i < kRewrites; ++i) {
        dir_.write("game.xml", whole.substr(0, whole.size() / 2));
        // A condition that is never true makes waitUntil a sleep of the given milliseconds.
        waitUntil([] { return false; }, 30);
        dir_.write("game.xml", whole);
        waitUntil([] { return false; }, 30);
    }
    waitUntil([] { return false; }, 1500);
    auto count = [&](const std::string& what) {
        const std::string log = logged();
        int n = 0;
        // Each search starts one past the last hit, so overlapping matches are counted as well.
        for (std::size_t at = 0; (at = log.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    EXPECT_EQ(count("could not load"), 0) << logged();
    dir_.write("game.xml", whole.substr(0, whole.size() / 2));
    // A half file left in place is logged once within 5 s, and restoring the whole file logs one
    // recovery.
    EXPECT_TRUE(waitUntil([&] { return count("could not load") == 1; }, 5000)) << logged();
    dir_.write("game.xml", whole);
    EXPECT_TRUE(waitUntil([&] { return count("loads again") == 1; }, 5000)) << logged();
    program.stop();
    // Stopping adds no further failure line.
    EXPECT_EQ(count("could not load"), 1) << logged();
}

}  // namespace
}  // namespace kelvo
