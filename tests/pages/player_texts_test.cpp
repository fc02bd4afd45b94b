/*
 * Tests the player window texts built from the game model plus a season file and a career file
 * read from temporary XML. The fixture fills one skater (#9 Kim Ode) and one goalkeeper (#1 Al
 * Ray) on the home side. composePlayerStats adds the game figures to the file figures for each
 * line, and composePlayerPlays groups plays that name the player under period headings.
 * composePlayer and composePlayerFromLine find a player by uniform or by a list line;
 * recomposePlayer rebuilds from the window state they store. The expected strings pin the column
 * layout.
 */
#include "pages/player_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "page_model.h"

namespace kelvo {
namespace {

using pagetest::addPlay;
using pagetest::setPlayer;

// Writes the text to a file under the test temp directory with a "player_" prefix and returns its
// path. The readers then load it like a real file.
std::string writeTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / ("player_" + name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is returned. Binary mode keeps the text byte for byte.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The skater heading. Each stats line below it lines its figures up under these column titles.
const char* kHeading = "       Goals Ast Points Shots Shot%   SOG  SOG% Fouls RC-YC PK-ATT";
const char* kGoalieHeading = "        GP  Minutes  GA GAAvg Saves   Record Sho";

class PlayerTextsTest : public ::testing::Test {
protected:
    // statusPeriod 2 means the play lists in these tests stop at the 2nd period heading. Kim's
    // penalty-shot pair fills the PK-ATT column as 1-1, and the green card and defensive saves
    // only show when showFhk is set.
    void SetUp() override {
        model = pagetest::resetModel();
        model->statusPeriod = 2;
        StatLine& kim = setPlayer(*model, kHome, 0, "9", "Kim Ode");
        kim.gp = 1;
        kim[kShotsG] = 2;
        kim[kShotsA] = 1;
        kim[kShotsSh] = 5;
        kim[kShotsSog] = 3;
        kim[kPenaltyFouls] = 2;
        kim[kPenaltyYellow] = 1;
        kim[kShotsPs] = 1;
        kim[kShotsPsatt] = 1;
        kim[kPenaltyGreen] = 1;
        kim[kMiscDsave] = 4;
        StatLine& al = setPlayer(*model, kHome, 1, "1", "Al Ray");
        al.gp = 1;
        al[kGoalieMinutes] = 90;
        al[kGoalieGa] = 2;
        al[kGoalieSaves] = 7;
        al[kGoalieWin] = 1;
    }

    // Wraps the player elements in the season root element and loads them for the home side. With
    // no call, the season reader stays empty.
    void readSeason(const std::string& players) {
        season.readSeasonFile(kHome, writeTemp("season.xml", "<soseas>" + players + "</soseas>"));
    }
    void readCareer(const std::string& players) {
        career.readCareerFile(kHome, writeTemp("career.xml", "<career>" + players + "</career>"));
    }
    // Composes the texts for the home player in the given roster slot into a fresh PlayerTexts.
    PlayerTexts statsOf(int slot) {
        PlayerTexts texts;
        composePlayerStats(*model, season, career, kHome, model->players[kHome][slot], texts);
        return texts;
    }

    std::unique_ptr<GameModel> model;
    // Both readers start empty. A test that reads no file gets no file figures.
    SeasonReader season;
    CareerReader career;
};

// The season file names the player "ODE,KIM" and the career file "Kim Ode", and both match #9.
// Each line adds the game to the file: Season goals 8+2=10, points 2*10+3=23, shots 30+5=35, Shot%
// 10/35=.286, SOG% 10/23=.435. Career has goals 20+2=22, shots 99+5=104, PK 3+1 of 4+1.
TEST_F(PlayerTextsTest, SkaterWithSeasonAndCareerLines) {
    readSeason(
        "<player name=\"ODE,KIM\" gp=\"12\"><shots g=\"8\" a=\"2\" sh=\"30\" sog=\"20\"/>"
        "<cautions foul=\"11\" rc=\"1\" yc=\"2\"/></player>");
    readCareer(
        "<player name=\"Kim Ode\"><stats year=\"TOTAL\" gp=\"40\" gs=\"30\"/>"
        "<shots g=\"20\" sh=\"99\" sog=\"60\" pk=\"3\" pkatt=\"4\"/></player>");
    const PlayerTexts texts = statsOf(0);
    EXPECT_EQ(texts.gameStats, "Game statistics for #9 - Kim Ode");
    const TextLines expected = {
        kHeading,
        "",
        "Game       2   1      5     5  .400     3  .667     2  0  1  1-1  ",
        "Season    10   3     23    35  .286    23  .435    13  1  3  1-1  ",
        "Career    22   1     45   104  .212    63  .349     2  0  1  4-5  ",
        "",
        "",
    };
    EXPECT_EQ(texts.stats, expected);
}

TEST_F(PlayerTextsTest, RateColumnsAndFieldHockeyColumns) {
    // With no shots and no shots on goal, both rate columns read .000 rather than dividing by
    // zero.
    model->players[kHome][0][kShotsSh] = 0;
    model->players[kHome][0][kShotsSog] = 0;
    EXPECT_EQ(statsOf(0).stats[2],
              "Game       2   1      5     0  .000     0  .000     2  0  1  1-1  ");
    // Field hockey mode widens the heading to RC-YC-GC, DSave and PS-ATT. The game line gains the
    // green card and the 4 defensive saves.
    model->showFhk = 1;
    const PlayerTexts texts = statsOf(0);
    EXPECT_EQ(texts.stats[0],
              "       Goals Ast Points Shots Shot%   SOG  SOG% Fouls RC-YC-GC DSave  PS-ATT");
    EXPECT_EQ(texts.stats[2],
              "Game       2   1      5     0  .000     0  .000     2  0  1  1     4   1-1  ");
}

// The goalie block comes after the skater block, and its heading is at index 6. The Game line
// leaves the record and shutouts blank. Season adds the game: gp 7+1=8, minutes 630+90=720, GA
// 8+2=10, GAAvg 10*90/720=1.25, saves 50+7=57, record 2+1 wins, 1 loss, 2 ties.
TEST_F(PlayerTextsTest, GoalieLinesWithRecordOnlyBeyondTheGame) {
    readSeason(
        "<player name=\"Ray, Al\" gp=\"7\"><goalie minutes=\"630:00\" ga=\"8\" saves=\"50\" "
        "w=\"2\" l=\"1\" t=\"2\" sho=\"2\"/></player>");
    const TextLines& memo = statsOf(1).stats;
    ASSERT_EQ(memo.size(), 10u);
    EXPECT_EQ(memo[3].substr(0, 6), "Season");
    EXPECT_EQ(memo[6], kGoalieHeading);
    EXPECT_EQ(memo[7], "");
    EXPECT_EQ(memo[8], "Game     1    90:00   2  2.00     7             ");
    EXPECT_EQ(memo[9], "Season   8   720:00  10  1.25    57    3-1-2   2");
}

TEST_F(PlayerTextsTest, SeasonGoalieLineWithoutGameGoalkeeping) {
    readCareer(
        "<player name=\"Kim Ode\"><stats year=\"TOTAL\" gp=\"3\"/>"
        "<goalie minutes=\"100:95\" ga=\"1\"/></player>");
    const PlayerTexts texts = statsOf(0);
    ASSERT_EQ(texts.stats.size(), 7u);
    EXPECT_EQ(texts.stats[5], "");
    EXPECT_EQ(texts.stats[6], "Career   4   101:35   1  0.89     0    0-0-0   0");
}

// Only plays of kind 'p' from period 1 up to the current period that contain the name as written
// are listed, indented two spaces. A heading is shown for every such period, even one with no
// match, and period 3 is named "OT period".
TEST_F(PlayerTextsTest, PlaysByPeriodNamingThePlayer) {
    model->statusPeriod = 3;
    addPlay(*model, 0, 'p', 1, "00:00 Kim Ode before the kick-off");
    addPlay(*model, 1, 'p', 1, "03:10 Shot by Kim Ode saved");
    addPlay(*model, 1, 'p', 1);  // no text: never shows another play's text
    // This entry is neither listed nor counted. It differs from the player's name in kind and in
    // letter case.
    addPlay(*model, 1, 'c', 0, "KIM ODE in other letters");
    addPlay(*model, 2, 'p', 0, "50:00 Foul on Al Ray");
    addPlay(*model, 3, 'p', 1, "91:54 GOAL by Kim Ode");
    // Period 4 is past statusPeriod 3, so it gets neither a heading nor plays.
    addPlay(*model, 4, 'p', 1, "99:00 Kim Ode beyond the current period");
    PlayerTexts texts;
    composePlayerPlays(*model, model->players[kHome][0], texts);
    EXPECT_EQ(texts.playsHeading, "Plays involving #9 - Kim Ode");
    const TextLines expected = {
        "1st period", "  03:10 Shot by Kim Ode saved", "2nd period",
        "OT period",  "  91:54 GOAL by Kim Ode",
    };
    EXPECT_EQ(texts.plays, expected);
}

// The caption is "#uniform - name". A located player's team and uniform are stored in the window
// state for later refreshes.
TEST_F(PlayerTextsTest, ShowLooksUpByUniformAndSetsTheState) {
    PlayerWindowState state;
    const PlayerLookup result = composePlayer(*model, season, career, state, kHome, "9");
    ASSERT_TRUE(result.shown);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.texts.caption, "#9 - Kim Ode");
    EXPECT_EQ(result.texts.stats[2].substr(0, 12), "Game       2");
    EXPECT_EQ(result.texts.plays, (TextLines{"1st period", "2nd period"}));
    EXPECT_EQ(state.playerTeam, kHome);
    EXPECT_EQ(state.playerUni, "9");
}

// The visitor roster is full and no slot wears 77. The lookup fails with a message naming team and
// uniform and leaves the earlier state as it was.
TEST_F(PlayerTextsTest, FullRosterWithoutTheUniformOrATeamLine) {
    for (int slot = 2; slot < kRosterSlots; ++slot)
        setPlayer(*model, kVisitor, slot, std::to_string(slot), "P");
    setPlayer(*model, kVisitor, 0, "0", "P");
    setPlayer(*model, kVisitor, 1, "1", "P");
    PlayerWindowState state{kHome, "9"};
    const PlayerLookup result = composePlayer(*model, season, career, state, kVisitor, "77");
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(result.message, "Could not locate team=0 uni=77");
    EXPECT_EQ(state.playerTeam, kHome);
    EXPECT_EQ(state.playerUni, "9");
}

// The uniform is read from the start of a player list line, and leading spaces are skipped. Kim
// gets two period headings plus her shot, which gives 3. Al gets only the two headings, because
// the corner play does not name him.
TEST_F(PlayerTextsTest, OpenFromListLines) {
    addPlay(*model, 1, 'p', 1, "10:00 Shot by Kim Ode");
    addPlay(*model, 2, 'p', 0, "50:00 Corner");
    struct Case {
        const char* line;
        const char* caption;
        std::size_t plays;
    } cases[] = {
        {"9  Kim Ode", "#9 - Kim Ode", 3},
        {" 1 Al Ray         ", "#1 - Al Ray", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PlayerWindowState state;
        const PlayerLookup result =
            composePlayerFromLine(*model, season, career, state, kHome, c.line);
        ASSERT_TRUE(result.shown);
        EXPECT_EQ(result.texts.caption, c.caption);
        EXPECT_EQ(result.texts.plays.size(), c.plays);
    }
}

// The totals line, an empty uniform and a uniform nobody wears open no blank player listing every
// play: they are not located.
TEST_F(PlayerTextsTest, WhatNamesNoPlayerIsNotLocated) {
    addPlay(*model, 1, 'p', 1, "10:00 Shot by Kim Ode");
    PlayerWindowState state{kVisitor, "1"};
    const PlayerLookup totals =
        composePlayerFromLine(*model, season, career, state, kHome, "   Team totals");
    EXPECT_FALSE(totals.shown);
    EXPECT_EQ(totals.message, "Could not locate team=1 uni=");
    const PlayerLookup unknown = composePlayer(*model, season, career, state, kHome, "77");
    EXPECT_FALSE(unknown.shown);
    EXPECT_EQ(unknown.message, "Could not locate team=1 uni=77");
    EXPECT_EQ(state.playerTeam, kVisitor);
    EXPECT_EQ(state.playerUni, "1");
}

// recomposePlayer finds the player again from the stored state and rebuilds the stats from the
// current model. The caption is left as the first compose set it, while the game-statistics title
// takes the new name.
TEST_F(PlayerTextsTest, RefreshKeepsTheCaptionAndFollowsTheModel) {
    PlayerWindowState state;
    PlayerTexts texts = composePlayer(*model, season, career, state, kHome, "9").texts;
    model->players[kHome][0].name = "Kim Odette";
    model->players[kHome][0][kShotsG] = 3;
    ASSERT_TRUE(recomposePlayer(*model, season, career, state, texts));
    EXPECT_EQ(texts.caption, "#9 - Kim Ode");
    EXPECT_EQ(texts.gameStats, "Game statistics for #9 - Kim Odette");
    EXPECT_EQ(texts.stats[2].substr(0, 12), "Game       3");
}

}  // namespace
}  // namespace kelvo
