/*
 * Tests the team page built by composeTeamPage. It has a column of category names, each side's
 * values for them, and four by-period tables for goals, shots, saves and corners. Values and table
 * rows take figures from the model's totals lines and per-period rows. Table columns follow the
 * current period up to the six periods the model holds.
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::resetModel;
using pagetest::setTeam;

// Index 0 of each period row is the total, and later indexes are periods 1, 2 and so on. Visitor
// shots fill six periods for the column-limit test.
std::unique_ptr<GameModel> eaglesAtHawks(int statusPeriod) {
    auto model = resetModel();
    setTeam(*model, kVisitor, "EAG", "Eagles");
    setTeam(*model, kHome, "HAW", "Hawks");
    model->statusPeriod = statusPeriod;
    TeamPeriods& v = model->periods[kVisitor];
    TeamPeriods& h = model->periods[kHome];
    v.goals = {3, 1, 2};
    h.goals = {11, 0, 11};
    v.shots = {21, 1, 2, 3, 4, 5, 6};
    h.shots = {9, 4, 5};
    v.saves = {6, 2, 4};
    h.saves = {1, 0, 1};
    v.corners = {7, 3, 4};
    h.corners = {2, 2, 0};
    v.fouls[0] = 8;
    v.offsides[0] = 3;
    h.fouls[0] = 12;
    // These totals-line figures differ from the period-row totals, so the tests show which source
    // each field uses.
    model->totals[kVisitor][kShotsSh] = 20;
    model->totals[kVisitor][kGoalieSaves] = 5;
    model->totals[kHome][kShotsSh] = 9;
    return model;
}

// The names are joined with '\r', and each value is followed by '\r', including the last one.
TEST(TeamPage, NamesCategoriesAndValues) {
    auto model = eaglesAtHawks(2);
    const TeamPageTexts page = composeTeamPage(*model);
    EXPECT_EQ(page.fields, "Shots\rSaves\rFouls\rCorners\rOffsides");
    EXPECT_EQ(page.visitorName, "Eagles");
    EXPECT_EQ(page.homeName, "Hawks");
    // Shots and saves from the totals line, the rest from the rows by period.
    EXPECT_EQ(page.visitorStats, "20\r5\r8\r7\r3\r");
    EXPECT_EQ(page.homeStats, "9\r0\r12\r2\r0\r");
}

// A table row is the dotted name, one column per period up to statusPeriod, then " - " and the
// index-0 total. Visitor shots total 21 from the period row, not the 20 shown on the team line.
TEST(TeamPage, FourTablesByPeriod) {
    auto model = eaglesAtHawks(2);
    const TeamPageTexts page = composeTeamPage(*model);
    EXPECT_EQ(page.goalsHeading, " Score by Period      1st  2nd  - Total");
    EXPECT_EQ(page.goals, (TextLines{"Eagles..............   1    2  -   3",
                                     "Hawks...............   0   11  -  11"}));
    EXPECT_EQ(page.shotsHeading, " Shots by Period      1st  2nd  - Total");
    EXPECT_EQ(page.shots, (TextLines{"Eagles..............   1    2  -  21",
                                     "Hawks...............   4    5  -   9"}));
    EXPECT_EQ(page.savesHeading, " Saves by Period      1st  2nd  - Total");
    EXPECT_EQ(page.saves, (TextLines{"Eagles..............   2    4  -   6",
                                     "Hawks...............   0    1  -   1"}));
    EXPECT_EQ(page.cornersHeading, " Corners by Period    1st  2nd  - Total");
    EXPECT_EQ(page.corners, (TextLines{"Eagles..............   3    4  -   7",
                                       "Hawks...............   2    0  -   2"}));
}

// statusPeriod 0 gives only the total column. Period 9 still stops at OT4, the sixth period
// column.
TEST(TeamPage, ColumnsFollowTheCurrentPeriodWithinTheModel) {
    struct Case {
        int statusPeriod;
        const char* heading;
        const char* visitorRow;
    };
    const Case cases[] = {
        {0, " Shots by Period      - Total", "Eagles.............. -  21"},
        {1, " Shots by Period      1st  - Total", "Eagles..............   1  -  21"},
        {6, " Shots by Period      1st  2nd   OT  OT2  OT3  OT4  - Total",
         "Eagles..............   1    2    3    4    5    6  -  21"},
        // The model holds six periods: later ones get no column.
        {9, " Shots by Period      1st  2nd   OT  OT2  OT3  OT4  - Total",
         "Eagles..............   1    2    3    4    5    6  -  21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusPeriod);
        auto model = eaglesAtHawks(c.statusPeriod);
        const TeamPageTexts page = composeTeamPage(*model);
        EXPECT_EQ(page.shotsHeading, c.heading);
        EXPECT_EQ(page.shots.at(0), c.visitorRow);
    }
}

// A 20-character name gets no dots, and a name padded with blanks keeps them instead of taking
// dots.
TEST(TeamPage, TeamNamesAreDottedAndCutAtTwenty) {
    auto model = eaglesAtHawks(1);
    model->team[kVisitor].name = "Northern Territories";
    model->team[kHome].name = "Home                ";
    const TeamPageTexts page = composeTeamPage(*model);
    EXPECT_EQ(page.goals,
              (TextLines{"Northern Territories   1  -   3", "Home                   0  -  11"}));
}

}  // namespace
}  // namespace kelvo
