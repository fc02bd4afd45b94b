/*
 * Tests the stats page's player and goalie lists for the home side. sortAndComposePlayerList keeps
 * players with any figures, orders them by uniform number and ends with a team totals line.
 * sortAndComposeGoalieList orders goalie lines by kGoalieOrder, gives each a decision letter and
 * saves by period, and also ends with totals. showFouls and showFhk change what columns show.
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::resetModel;
using pagetest::setPlayer;
using pagetest::setTeam;

// Bo has only gp and Dee Net only goalie seconds, yet both are listed. Cy Moe has no figures, and
// the TM line holds a shot but is never listed.
std::unique_ptr<GameModel> hawksRoster() {
    auto model = resetModel();
    setTeam(*model, kHome, "HAW", "Hawks");
    model->statusPeriod = 2;
    model->showFouls = 1;
    setPlayer(*model, kHome, 0, "12", "Bo Diaz").gp = 1;
    StatLine& al = setPlayer(*model, kHome, 1, "9", "Al Ray");
    al[kShotsG] = 1;
    al[kShotsSh] = 3;
    al[kShotsSog] = 2;
    al[kPenaltyFouls] = 2;
    al[kPenaltyYellow] = 1;
    setPlayer(*model, kHome, 2, "4", "Cy Moe");
    setPlayer(*model, kHome, 3, "TM", "Team")[kShotsSh] = 1;
    setPlayer(*model, kHome, 4, "20", "Dee Net")[kGoalieSeconds] = 30;
    StatLine& totals = model->totals[kHome];
    totals[kShotsG] = 1;
    totals[kShotsSh] = 5;
    totals[kShotsSog] = 2;
    totals[kPenaltyFouls] = 7;
    totals[kPenaltyRed] = 1;
    totals[kPenaltyYellow] = 1;
    return model;
}

// The order is 9, 12, 20, so uniforms sort as numbers rather than as text. A player's fouls column
// shows "-" here unless that player has fouls.
TEST(PlayerList, PlayersWhoTookPartInUniformOrderThenTeamTotals) {
    auto model = hawksRoster();
    StatsPageTexts page;
    sortAndComposePlayerList(*model, kHome, page);
    EXPECT_EQ(page.team, " Hawks ");
    EXPECT_EQ(page.playersHeading, " ## Player               Goals Ast Shots SOG Fouls RC-YC");
    // Cy Moe has a name but no figures; the TM line is never a player.
    EXPECT_EQ(page.players, (TextLines{
                                "9  Al Ray                   1   0     3   2     2  0  1",
                                "12 Bo Diaz                  0   0     0   0     -  0  0",
                                "20 Dee Net                  0   0     0   0     -  0  0",
                                "   Team totals              1   0     5   2     7  1  1",
                            }));
}

// A player's fouls show only when showFouls is on and the count is above zero; otherwise "-". The
// totals line always prints its 7.
TEST(PlayerList, FoulsShowOnlyWhenAskedForWhileTotalsAlwaysShowTheNumber) {
    struct Case {
        int showFouls;
        int fouls;
        const char* line;
    };
    const Case cases[] = {
        {1, 2, "9  Al Ray                   1   0     3   2     2  0  1"},
        {0, 2, "9  Al Ray                   1   0     3   2     -  0  1"},
        {1, 0, "9  Al Ray                   1   0     3   2     -  0  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show " << c.showFouls << " fouls " << c.fouls);
        auto model = hawksRoster();
        model->showFouls = c.showFouls;
        model->players[kHome][1][kPenaltyFouls] = c.fouls;
        StatsPageTexts page;
        sortAndComposePlayerList(*model, kHome, page);
        EXPECT_EQ(page.players.front(), c.line);
        EXPECT_EQ(page.players.back(), "   Team totals              1   0     5   2     7  1  1");
    }
}

// Field hockey adds a GC column after RC-YC and a DSave column, for players and totals alike.
TEST(PlayerList, FieldHockeyAddsGreenCardsAndDefensiveSaves) {
    auto model = hawksRoster();
    model->showFhk = 1;
    model->players[kHome][1][kPenaltyGreen] = 1;
    model->players[kHome][1][kMiscDsave] = 4;
    model->totals[kHome][kPenaltyGreen] = 2;
    model->totals[kHome][kMiscDsave] = 6;
    StatsPageTexts page;
    sortAndComposePlayerList(*model, kHome, page);
    EXPECT_EQ(page.playersHeading,
              " ## Player               Goals Ast Shots SOG Fouls RC-YC-GC DSave ");
    EXPECT_EQ(page.players.front(),
              "9  Al Ray                   1   0     3   2     2  0  1  1     4 ");
    EXPECT_EQ(page.players.back(),
              "   Team totals              1   0     5   2     7  1  1  2     6 ");
}

// Gus has kGoalieOrder 2 and the TM line has 1, so TM comes first. Al Ray has no goalie figures
// and is left out. The totals hold 7 and 4 saves in periods 1 and 2.
std::unique_ptr<GameModel> hawksGoalies() {
    auto model = resetModel();
    setTeam(*model, kHome, "HAW", "Hawks");
    model->statusPeriod = 2;
    StatLine& gus = setPlayer(*model, kHome, 0, "1", "Gus Keeper");
    gus[kGoalieWin] = 1;
    gus[kGoalieLoss] = 1;
    gus[kGoalieMinutes] = 45;
    // 75 seconds is kept as is and shows as 45:75, because the list does not carry seconds into
    // minutes.
    gus[kGoalieSeconds] = 75;
    gus[kGoalieGa] = 2;
    gus[kGoalieSaves] = 5;
    gus.stat[kGoalieSaveByPrd1] = 3;
    gus.stat[kGoalieSaveByPrd1 + 1] = 2;
    gus[kGoalieOrder] = 2;
    setPlayer(*model, kHome, 1, "9", "Al Ray")[kShotsG] = 1;
    StatLine& team = setPlayer(*model, kHome, 2, "TM", "Team");
    team[kGoalieSeconds] = 30;
    team[kGoalieGa] = 1;
    team[kGoalieOrder] = 1;
    StatLine& totals = model->totals[kHome];
    totals[kGoalieMinutes] = 90;
    totals[kGoalieGa] = 3;
    totals[kGoalieSaves] = 11;
    totals.stat[kGoalieSaveByPrd1] = 7;
    totals.stat[kGoalieSaveByPrd1 + 1] = 4;
    return model;
}

TEST(GoalieList, GoaliesInOrderOfTheirFirstChangeThenTeamTotals) {
    auto model = hawksGoalies();
    StatsPageTexts page;
    sortAndComposeGoalieList(*model, kHome, page);
    EXPECT_EQ(page.team, " Hawks ");
    EXPECT_EQ(page.goaliesHeading,
              " ## Goalie               Dec Minutes  GA Saves Saves by period");
    // The empty net (TM) is a goalie line; seconds are printed as stored.
    EXPECT_EQ(page.goalies, (TextLines{
                                "TM Team                        0:30   1   0    0  0 ",
                                "1  Gus Keeper             W   45:75   2   5    3  2 ",
                                "   Team totals                90:00   3  11    7  4 ",
                            }));
}

// A win beats a loss and a loss beats a tie. With none, the column holds a single blank.
TEST(GoalieList, DecisionPrefersWinThenLossThenTie) {
    struct Case {
        int win, loss, tie;
        const char* decision;
    };
    const Case cases[] = {
        {1, 1, 1, "W"},
        {0, 1, 1, "L"},
        {0, 0, 1, "T"},
        {0, 0, 0, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decision);
        auto model = hawksGoalies();
        StatLine& gus = model->players[kHome][0];
        gus[kGoalieWin] = c.win;
        gus[kGoalieLoss] = c.loss;
        gus[kGoalieTie] = c.tie;
        StatsPageTexts page;
        sortAndComposeGoalieList(*model, kHome, page);
        EXPECT_EQ(page.goalies.at(1), std::string("1  Gus Keeper             ") + c.decision +
                                          "   45:75   2   5    3  2 ");
    }
}

// One saves column is shown per period up to statusPeriod. Period 0 leaves only padding, and 12 is
// capped at eight columns.
TEST(GoalieList, SavesByPeriodFollowTheCurrentPeriodWithinTheLine) {
    struct Case {
        int statusPeriod;
        const char* totalsLine;
    };
    const Case cases[] = {
        {0, "   Team totals                90:00   3  11   "},
        {3, "   Team totals                90:00   3  11    7  4  0 "},
        // A line holds eight periods of saves.
        {12, "   Team totals                90:00   3  11    7  4  0  0  0  0  0  0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusPeriod);
        auto model = hawksGoalies();
        model->statusPeriod = c.statusPeriod;
        StatsPageTexts page;
        sortAndComposeGoalieList(*model, kHome, page);
        EXPECT_EQ(page.goalies.back(), c.totalsLine);
    }
}

}  // namespace
}  // namespace kelvo
