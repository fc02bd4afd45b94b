/*
 * Tests the scoreboard texts built by composeScoreboard from the game model and a source path. The
 * source path is shown unchanged as the info line. The scores come from the goals at index 0 of
 * each side's period rows, and the team table comes from the other index-0 counts. Table rows are
 * joined with '\r', with names dotted out to 20 characters. lastPlay shows up to the last two play
 * texts of the current period.
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::addPlay;
using pagetest::resetModel;
using pagetest::setTeam;

// Index 0 of each period array holds the game total; 2 and 13 become the displayed scores.
std::unique_ptr<GameModel> eaglesAtHawks() {
    auto model = resetModel();
    setTeam(*model, kVisitor, "EAG", "Eagles");
    setTeam(*model, kHome, "HAW", "Hawks");
    model->venue.date = "09/14/2026";
    model->venue.location = "North Field";
    model->statusPeriod = 2;
    model->periods[kVisitor].goals = {2, 1, 1};
    model->periods[kHome].goals = {13, 6, 7};
    model->periods[kVisitor].shots[0] = 12;
    model->periods[kVisitor].saves[0] = 4;
    model->periods[kVisitor].fouls[0] = 9;
    model->periods[kVisitor].corners[0] = 5;
    model->periods[kVisitor].offsides[0] = 2;
    model->periods[kHome].shots[0] = 101;
    model->periods[kHome].offsides[0] = 10;
    return model;
}

TEST(Scoreboard, ShowsCaptionSourceIdsScoresPeriodAndTeamInformation) {
    auto model = eaglesAtHawks();
    const ScoreboardTexts board = composeScoreboard(*model, "shared/game 1.xml");
    EXPECT_EQ(board.caption, "Eagles vs Hawks, 09/14/2026 at North Field");
    EXPECT_EQ(board.info, "shared/game 1.xml");
    EXPECT_EQ(board.visitorId, "EAG");
    EXPECT_EQ(board.homeId, "HAW");
    EXPECT_EQ(board.visitorScore, "2");
    EXPECT_EQ(board.homeScore, "13");
    EXPECT_EQ(board.period, "2");
    // Each name is dotted to 20 characters and the counts are right-aligned under their titles.
    // Hawks' 101 shots fill the column width.
    EXPECT_EQ(board.teamInfo,
              "                     Shots Saves Fouls Corners Offsides"
              "\rEagles..............    12     4     9       5        2"
              "\rHawks...............   101     0     0       0       10");
    EXPECT_EQ(board.visitorHasBall, "");
    EXPECT_EQ(board.homeHasBall, "");
}

// Names on a reset model keep their padding blanks and get no dots. A longer name is cut to 20
// characters, so "Northern Territories FC" loses " FC".
TEST(Scoreboard, ResetTeamsKeepTheirBlanksAndLongNamesAreCut) {
    auto model = resetModel();
    model->team[kHome].name = "Northern Territories FC";
    const ScoreboardTexts board = composeScoreboard(*model, "");
    EXPECT_EQ(board.caption, "Visitor              vs Northern Territories,  at ");
    EXPECT_EQ(board.visitorId, "VIS     ");
    EXPECT_EQ(board.period, "1");
    EXPECT_EQ(board.teamInfo,
              "                     Shots Saves Fouls Corners Offsides"
              "\rVisitor                  0     0     0       0        0"
              "\rNorthern Territories     0     0     0       0        0");
}

// At period 0 the team table is empty, but the last play still comes from the period 0 list.
TEST(Scoreboard, PeriodZeroLeavesTheTeamInformationEmpty) {
    auto model = eaglesAtHawks();
    model->statusPeriod = 0;
    addPlay(*model, 0, 'c', 0, "Warm-up under way");
    const ScoreboardTexts board = composeScoreboard(*model, "g.xml");
    EXPECT_EQ(board.teamInfo, "");
    EXPECT_EQ(board.period, "0");
    EXPECT_EQ(board.lastPlay, "Warm-up under way");
}

struct LastPlaysCase {
    const char* name;
    int statusPeriod;
    // A null pointer adds a play entry with no text.
    std::vector<const char*> period2;  // nullptr: an entry without a line
    const char* expected;
};

// Only the last two entries are looked at, and those without text are dropped. {"a", "End of the
// game.", null} gives just "End of the game.", and {"a", null, null} gives "". A current period
// outside the play lists gives "".
const LastPlaysCase kLastPlays[] = {
    {"none", 2, {}, ""},
    {"one", 2, {"10:00  Shot by EAG No. 9."}, "10:00  Shot by EAG No. 9."},
    {"last two, older first", 2, {"a", "b", "c"}, "b\rc"},
    {"last without line is skipped", 2, {"a", "End of the game.", nullptr}, "End of the game."},
    {"older without line is skipped", 2, {"a", nullptr, "c"}, "c"},
    {"both without line", 2, {"a", nullptr, nullptr}, ""},
    {"current period 1", 1, {"a", "b"}, "First half kickoff."},
    {"period beyond the lists", 7, {"a"}, ""},
    {"negative period", -1, {"a"}, ""},
};

TEST(Scoreboard, LastPlaysOfTheCurrentPeriod) {
    for (const LastPlaysCase& c : kLastPlays) {
        SCOPED_TRACE(c.name);
        auto model = eaglesAtHawks();
        model->statusPeriod = c.statusPeriod;
        addPlay(*model, 1, 'p', 0, "First half kickoff.");
        for (const char* text : c.period2) addPlay(*model, 2, 'p', 1, text);
        EXPECT_EQ(composeScoreboard(*model, "g.xml").lastPlay, c.expected);
    }
}

}  // namespace
}  // namespace kelvo
