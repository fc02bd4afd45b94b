/*
 * Checks SeasonReader against season XML written to the temp directory. readSeasonFile fills one
 * team's list of player lines and reports whether the whole file was read. seasonPlayers returns
 * that list, and combineWithSeason sums a game line with the season line whose name matches. The
 * kSeason text mixes letter case, entities, a totals block, a self-closing player and a player
 * nested in an opponent block, so each test checks what the reader keeps and what it skips.
 */
#include "stats/season_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

// Binary mode keeps the CRLF endings, and the prefix keeps these files apart from the career
// tests' files in the same directory.
std::string writeTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / ("season_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Written like the season program writes: CRLF, blocks the reader skips, attributes it ignores.
const std::string kSeason =
    "<soseas>\r\n"
    "<venue gameid=\"S1\"></venue>\r\n"
    "<team vh=\"H\" id=\"RIV\" name=\"Riverton Otters\">\r\n"
    "<totals><shots g=\"40\" a=\"31\"/></totals>\r\n"
    "<player name=\"LEE,ANN\" uni=\"7\" code=\"7\" gp=\"12\">\r\n"
    "  <shots g=\"5\" a=\"3\" sh=\"30\" sog=\"14\" pk=\"1\" pkatt=\"2\" pts=\"13\"/>\r\n"
    "  <goaltype gw=\"2\" ua=\"1\" fg=\"1\" ot=\"1\" en=\"1\" hat=\"1\" gt=\"1\" so=\"1\"/>\r\n"
    "  <cautions count=\"3\" foul=\"11\" rc=\"1\" yc=\"2\" gc=\"4\"/>\r\n"
    "  <misc dsave=\"1\" corner=\"4\"/>\r\n"
    "</player>\r\n"
    "<PLAYER NAME=\"Ray, Al\" GP=\"11\">\r\n"
    "  <Goalie gp=\"11\" gs=\"11\" minutes=\"716:47\" ga=\"12\" saves=\"40\" savebyprd=\"6,2,\"\r\n"
    "   sho=\"3\" w=\"3\" l=\"1\" t=\"2\" pen=\"1\" sog=\"52\" gaavg=\"1.51\"/>\r\n"
    "</PLAYER>\r\n"
    "<player name=\"Pat O&amp;Neil\" gp=\"268\"><shots g=\"1\"/></player>\r\n"
    "<player name=\"Ann Lee\" gp=\"9\"><shots g=\"77\"/></player>\r\n"
    "<player name=\"Empty Element\" gp=\"1\"/>\r\n"
    "<opponent><player name=\"\"></player></opponent>\r\n"
    "</team>\r\n"
    "</SOSEAS>";

// gp and every figure start at zero, so a combined line shows only the season's values plus what
// each test sets.
StatLine gameLine(const char* name) {
    StatLine line;
    line.name = name;
    line.uni = "7";
    return line;
}

// The five lines are LEE,ANN, Ray, Al, Pat O&Neil, Ann Lee and the opponent's nameless player. The
// self-closing Empty Element and the totals block give no line. The upper-case PLAYER and Goalie
// tags are read like lower-case ones. The pk, pkatt, hat and gc attributes land in kShotsPs,
// kShotsPsatt, kGoaltypeHat and kPenaltyGreen.
TEST(SeasonReaderTest, ReadsEveryCompletedPlayerInFileOrder) {
    SeasonReader reader;
    ASSERT_TRUE(reader.readSeasonFile(kHome, writeTemp("full.xml", kSeason)));
    const SeasonPlayers& players = reader.seasonPlayers(kHome);
    ASSERT_EQ(players.count(), 5u);
    EXPECT_EQ(players[0].name.view(), "LEE,ANN");
    EXPECT_EQ(players[0].uni.view(), "");
    EXPECT_EQ(players[0].gp, 12);
    EXPECT_EQ(players[0][kShotsPs], 1);
    EXPECT_EQ(players[0][kShotsPsatt], 2);
    EXPECT_EQ(players[0][kGoaltypeHat], 1);
    EXPECT_EQ(players[0][kPenaltyGreen], 4);
    EXPECT_EQ(players[0][kMiscDsave], 1);
    EXPECT_EQ(players[1].name.view(), "Ray, Al");
    EXPECT_EQ(players[1][kGoalieMinutes], 716);
    EXPECT_EQ(players[1][kGoalieSeconds], 47);
    EXPECT_EQ(players[1][kGoalieSaveByPrd1], 6);
    // The trailing comma in "6,2," adds no third value, so period three stays zero.
    EXPECT_EQ(players[1].stat[kGoalieSaveByPrd1 + 1], 2);
    EXPECT_EQ(players[1].stat[kGoalieSaveByPrd1 + 2], 0);
    EXPECT_EQ(players[2].name.view(), "Pat O&Neil");
    EXPECT_EQ(players[2].gp, 12);           // 268 keeps its low 8 bits
    EXPECT_EQ(players[4].name.view(), "");  // the opponent block's player
    EXPECT_EQ(reader.seasonPlayers(kVisitor).count(), 0u);
}

// Each case traces one parsing rule. A missing colon gives zero seconds, and a leading space is
// skipped. An empty or non-numeric save field ends the list, so "6,,2" keeps only 6 and "x,2"
// keeps nothing. A space before the colon ends the time at 12. Digits followed by other characters
// keep the digits, and -1 is accepted. Only 8 periods are stored.
TEST(SeasonReaderTest, GoalieValues) {
    struct Case {
        const char* attributes;
        int minutes, seconds;
        std::array<int, 8> saves;
    } cases[] = {
        {"minutes=\"1809:00\" savebyprd=\"6,2\"", 1809, 0, {6, 2}},
        {"minutes=\"1809\" savebyprd=\"6,2,\"", 1809, 0, {6, 2}},
        {"minutes=\" 90:05\" savebyprd=\"6,,2\"", 90, 5, {6}},
        {"minutes=\"x:30\" savebyprd=\"x,2\"", 0, 0, {}},
        {"minutes=\"12 :30\" savebyprd=\" 4, 5x,-1\"", 12, 0, {4, 5, -1}},
        {"savebyprd=\"1,2,3,4,5,6,7,8,9,10\"", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        SeasonReader reader;
        const std::string text = std::string("<soseas><player><goalie ") + c.attributes +
                                 " pen=\"0\"/></player></soseas>";
        ASSERT_TRUE(reader.readSeasonFile(kVisitor, writeTemp("goalie.xml", text)));
        const StatLine& line = reader.seasonPlayers(kVisitor)[0];
        EXPECT_EQ(line[kGoalieMinutes], c.minutes);
        EXPECT_EQ(line[kGoalieSeconds], c.seconds);
        for (int p = 0; p < 8; ++p) EXPECT_EQ(line.stat[kGoalieSaveByPrd1 + p], c.saves[p]) << p;
        EXPECT_EQ(line[kGoaliePen], 0);
    }
}

// The result is true only when the soseas root closes, and the closing tag may be in any case.
// Players completed before a cut stay in the list, so two are kept when the cut falls inside the
// third. A root of another kind still yields its player but returns false.
TEST(SeasonReaderTest, ResultAndListAfterEachKindOfFile) {
    struct Case {
        const char* name;
        std::string text;
        bool result;
        std::size_t players;
    } cases[] = {
        {"complete", kSeason, true, 5},
        {"cut inside the third player", kSeason.substr(0, kSeason.find("<shots g=\"1\"")), false,
         2},
        {"cut before the root's end", kSeason.substr(0, kSeason.size() - 3), false, 5},
        {"another kind of XML", "<sogame><player name=\"A\"></player></sogame>", false, 1},
        {"not XML", "name,gp\r\nAnn Lee,3\r\n", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeasonReader reader;
        EXPECT_EQ(reader.readSeasonFile(kHome, writeTemp("kind.xml", c.text)), c.result);
        EXPECT_EQ(reader.seasonPlayers(kHome).count(), c.players);
    }
}

// Reading the visitor a second time leaves the home list of 5 untouched.
TEST(SeasonReaderTest, EachReadReplacesOnlyThatTeamsList) {
    SeasonReader reader;
    ASSERT_TRUE(reader.readSeasonFile(kVisitor, writeTemp("first.xml", kSeason)));
    ASSERT_TRUE(reader.readSeasonFile(kHome, writeTemp("first.xml", kSeason)));
    const std::string second = "<soseas><player name=\"Bo Dee\" gp=\"2\"></player></soseas>";
    ASSERT_TRUE(reader.readSeasonFile(kVisitor, writeTemp("second.xml", second)));
    ASSERT_EQ(reader.seasonPlayers(kVisitor).count(), 1u);
    EXPECT_EQ(reader.seasonPlayers(kVisitor)[0].name.view(), "Bo Dee");
    EXPECT_EQ(reader.seasonPlayers(kHome).count(), 5u);

    // writeTemp makes a plain file named missing-dir, so the path beneath it cannot open. The read
    // fails and empties only the home list.
    EXPECT_FALSE(reader.readSeasonFile(kHome, writeTemp("missing-dir", "") + "/none.xml"));
    EXPECT_EQ(reader.seasonPlayers(kHome).count(), 0u);
}

// Traced: gp 1 + 12 = 13, goals 2 + 5 = 7, ps 1 + 1 = 2, psatt 0 + 2 = 2, green 0 + 4 = 4. Ann
// Lee's own later line with 77 goals is not used.
TEST(SeasonReaderTest, CombinesGameAndSeasonByNameKey) {
    SeasonReader reader;
    ASSERT_TRUE(reader.readSeasonFile(kHome, writeTemp("combine.xml", kSeason)));
    StatLine game = gameLine("Ann Lee");  // the first of two season lines with the key LEE,ANN
    game.gp = 1;
    game[kShotsG] = 2;
    game[kShotsPs] = 1;
    game[kGoaltypeHat] = 1;
    game[kGoalieOrder] = 1;
    StatLine combined;
    // The 9 set here comes back 0, so combined is overwritten as a whole, not added into.
    combined[kGoalieSaveByPrd1] = 9;
    ASSERT_TRUE(reader.combineWithSeason(kHome, game, combined));
    EXPECT_EQ(combined.gp, 13);
    EXPECT_EQ(combined[kShotsG], 7);
    EXPECT_EQ(combined[kShotsPs], 2);
    EXPECT_EQ(combined[kShotsPsatt], 2);
    EXPECT_EQ(combined[kPenaltyGreen], 4);
    EXPECT_EQ(combined.name.view(), "");
    EXPECT_EQ(combined.uni.view(), "");
    // Fields outside the summed set stay zero.
    EXPECT_EQ(combined[kGoaltypeHat], 0);
    EXPECT_EQ(combined[kMiscDsave], 0);
    EXPECT_EQ(combined[kGoalieOrder], 0);
    EXPECT_EQ(combined[kGoalieSaveByPrd1], 0);
}

// Season time 716:47 plus the game's time gives 806:47, and 806:77 when the game adds 30 seconds,
// since seconds never carry into minutes. Wins are 3 + 1, and sog 52 comes from the season line
// alone.
TEST(SeasonReaderTest, GoalieTimeAddsWithoutCarry) {
    SeasonReader reader;
    ASSERT_TRUE(reader.readSeasonFile(kHome, writeTemp("goalie-combine.xml", kSeason)));
    struct Case {
        int minutes, seconds, combinedMinutes, combinedSeconds;
    } cases[] = {{90, 0, 806, 47}, {90, 30, 806, 77}};
    for (const Case& c : cases) {
        StatLine game = gameLine("RAY, AL");
        game.gp = 1;
        game[kGoalieMinutes] = c.minutes;
        game[kGoalieSeconds] = c.seconds;
        game[kGoalieWin] = 1;
        StatLine combined;
        ASSERT_TRUE(reader.combineWithSeason(kHome, game, combined));
        EXPECT_EQ(combined[kGoalieMinutes], c.combinedMinutes);
        EXPECT_EQ(combined[kGoalieSeconds], c.combinedSeconds);
        EXPECT_EQ(combined[kGoalieWin], 4);
        EXPECT_EQ(combined[kGoalieSog], 52);
    }
}

// "Ann Leeds" matches no name, and the visitor list was never read, so neither call touches
// combined's 42.
TEST(SeasonReaderTest, NoMatchLeavesCombinedAlone) {
    SeasonReader reader;
    ASSERT_TRUE(reader.readSeasonFile(kHome, writeTemp("nomatch.xml", kSeason)));
    StatLine combined;
    combined[kShotsG] = 42;
    EXPECT_FALSE(reader.combineWithSeason(kHome, gameLine("Ann Leeds"), combined));
    EXPECT_FALSE(reader.combineWithSeason(kVisitor, gameLine("Ann Lee"), combined));
    EXPECT_EQ(combined[kShotsG], 42);
    // The game name is compared with the decoded season name, so "Pat O&Neil" matches "Pat
    // O&amp;Neil".
    EXPECT_TRUE(reader.combineWithSeason(kHome, gameLine("Pat O&Neil"), combined));
}

}  // namespace
}  // namespace kelvo
