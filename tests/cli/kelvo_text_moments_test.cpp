/*
 * Tests --moments, which compares a before and an after game file and prints what happened between
 * them as one JSON object per line, oldest first. Both files are built with the game_xml helpers.
 * The first test expects a goal, a period end and the final whistle from a home goal at 67:12 and
 * a second half ended at 93:00. The second test runs a table of cases: nothing new, a different
 * game, and missing, cut or absent files, each with its exit status and stderr line.
 */
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "game_xml.h"

namespace kelvo::test {
namespace {

TEST(KelvoTextMomentsTest, PrintsOneMomentALineOldestFirst) {
    const TempDir dir;
    GameXml after = secondHalf("93:00");
    // The home score and the score entry must agree with each other, and the plays must close
    // period 2, for the after file to describe a finished game.
    after.homeScore = 1;
    after.scores = R"(<score vh="H" prd="2" time="67:12" name="Ann Lee"></score>)";
    after.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                  periodXml(2, {{"45:00", "START"}, {"93:00", "END-PRD"}});
    const CliResult r = runCli({"--moments", dir.write("before.xml", secondHalf("60:00").text()),
                                dir.write("after.xml", after.text())});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The clock 67:12 shows as minute 68', because 12 seconds into minute 67 counts as the 68th
    // minute. The score shown is the one after the goal.
    EXPECT_EQ(lines[0],
              R"({"seq":2,"type":"goal","team":"H","period":2,"periodName":"2nd","clock":"67:12",)"
              R"("minute":"68'","player":{"uni":"9","name":"Ann Lee"},)"
              R"("score":{"visitor":0,"home":1}})");
    EXPECT_NE(lines[1].find(R"("type":"periodEnd")"), std::string::npos);
    // The final moment carries the same seq as the goal and has no team, clock or minute.
    EXPECT_EQ(lines[2], R"({"seq":2,"type":"final","period":2,"periodName":"2nd",)"
                        R"("score":{"visitor":0,"home":1}})");
}

TEST(KelvoTextMomentsTest, NothingAndExitStatuses) {
    const TempDir dir;
    const std::string game = dir.write("game.xml", secondHalf("60:00").text());
    GameXml other = secondHalf("61:00");
    other.gameId = "OTHER";
    other.homeScore = 1;
    other.scores = R"(<score vh="H" prd="2" time="60:30" name="Ann Lee"></score>)";
    const std::string otherGame = dir.write("other.xml", other.text());
    // The XML is cut off mid-document, which is reported as an incomplete game file with status 1.
    const std::string incomplete = dir.write("cut.xml", "<sogame><venue gameid=\"X\">");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // A missing or unnamed file exits with 2, an incomplete one with 1. The same game twice, or
    // two different games, prints nothing and exits with 0.
    const Case cases[] = {
        {"the same file", {"--moments", game, game}, 0, ""},
        {"a different game", {"--moments", game, otherGame}, 0, ""},
        {"no such before file",
         {"--moments", dir.file("none.xml"), game},
         2,
         "kelvo-text: no such game file: " + dir.file("none.xml") + "\n"},
        {"an incomplete after file",
         {"--moments", game, incomplete},
         1,
         "kelvo-text: incomplete game file: " + incomplete + "\n"},
        {"no after file", {"--moments", game}, 2, "kelvo-text: no game file given (try --help)\n"},
    };
    for (const Case& c : cases) {
        // The case name labels every failure inside this loop.
        SCOPED_TRACE(c.name);
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace kelvo::test
