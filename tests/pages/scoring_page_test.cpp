/*
 * Tests the scoring page built by composeScoringPage. It has a numbered goal list with scorer,
 * season count, assists and description, and a cautions list with a card letter per entry. Each
 * line gets the side's marker or team id, a period name, and the time as zero-padded minutes and
 * seconds.
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::resetModel;
using pagetest::setPlayer;
using pagetest::setTeam;

std::unique_ptr<GameModel> eaglesAtHawks() {
    auto model = resetModel();
    setTeam(*model, kVisitor, "EAG", "Eagles");
    setTeam(*model, kHome, "HAW", "Hawks");
    setPlayer(*model, kVisitor, 0, "9", "Al Ray");
    setPlayer(*model, kVisitor, 1, "14", "Bo Diaz");
    setPlayer(*model, kVisitor, 2, "3", "Cy Moe");
    setPlayer(*model, kHome, 0, "10", "Dan Fox");
    return model;
}

// Appends a goal to the model's score list and returns it so a test can set optional fields.
ScoreEntry& addGoal(GameModel& model, int vh, int prd, Clock time, const char* scorer) {
    ScoreEntry& goal = *model.scores.add();
    goal.vh = vh;
    goal.prd = prd;
    goal.time = time;
    goal.scorerUni = scorer;
    return goal;
}

TEST(ScoringPage, GoalsWithSeasonCountsAssistsAndDescriptions) {
    auto model = eaglesAtHawks();
    // Season goals print in parentheses after the scorer, and the assists print as "(from first;
    // second)". The description goes on its own line, indented 15 spaces.
    ScoreEntry& first = addGoal(*model, kVisitor, 1, {29, 23}, "9");
    first.seasong = 12;
    first.assist1Uni = "14";
    first.assist2Uni = "3";
    first.desc = "Header from a corner kick";
    addGoal(*model, kHome, 2, {61, 5}, "10");
    addGoal(*model, kVisitor, 2, {70, 0}, "9").assist2Uni = "3";
    // Period 0 has no name, so its three columns stay blank. The time {0, 7} prints as 00:07.
    addGoal(*model, kVisitor, 0, {0, 7}, "9").assist1Uni = "14";
    const ScoringPageTexts page = composeScoringPage(*model);
    EXPECT_EQ(page.scoringHeading, " Scoring summary");
    EXPECT_EQ(page.scoring, (TextLines{
                                "V 1. 1st 29:23 EAG-Al Ray (12) (from Bo Diaz; Cy Moe)",
                                "               Header from a corner kick",
                                "H 2. 2nd 61:05 HAW-Dan Fox",
                                // A second assist without a first is not shown.
                                "V 3. 2nd 70:00 EAG-Al Ray",
                                "V 4.     00:07 EAG-Al Ray (from Bo Diaz)",
                            }));
}

// An empty scorer uniform prints a 20-character blank name after the team id.
TEST(ScoringPage, GoalOfAnUnknownScorerTakesAFreeSlotAndShowsItsBlankName) {
    auto model = eaglesAtHawks();
    addGoal(*model, kVisitor, 1, {29, 23}, "");
    const ScoringPageTexts page = composeScoringPage(*model);
    EXPECT_EQ(page.scoring, (TextLines{"V 1. 1st 29:23 EAG-" + std::string(20, ' ')}));
}

// Goal numbers are right-aligned in two columns: goal 9 reads " 9." and goal 12 reads "12.", both
// right after the marker.
TEST(ScoringPage, NumbersAreRightAlignedInTwoColumns) {
    auto model = eaglesAtHawks();
    for (int i = 0; i < 12; ++i) addGoal(*model, kHome, 2, {46 + i, 9}, "10");
    const ScoringPageTexts page = composeScoringPage(*model);
    ASSERT_EQ(page.scoring.size(), 12u);
    EXPECT_EQ(page.scoring[8], "H 9. 2nd 54:09 HAW-Dan Fox");
    EXPECT_EQ(page.scoring[11], "H12. 2nd 57:09 HAW-Dan Fox");
}

TEST(ScoringPage, CautionsWithTheirCard) {
    struct Case {
        int type;
        const char* card;
    };
    // When several card bits are set, yellow wins over red and red over green. Type 0 leaves the
    // card field empty, so two spaces remain.
    const Case cases[] = {
        {kPenRed | kPenYellow, "YC"}, {kPenYellow, "YC"}, {kPenRed, "RC"},
        {kPenRed | kPenGreen, "RC"},  {kPenGreen, "GC"},  {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto model = eaglesAtHawks();
        PenEntry& pen = *model->pens.add();
        pen.vh = kHome;
        pen.prd = 2;
        pen.time = {61, 5};
        pen.uni = "10";
        pen.type = c.type;
        const ScoringPageTexts page = composeScoringPage(*model);
        EXPECT_EQ(page.cautionsHeading, " Cautions/ejections");
        EXPECT_EQ(page.cautions, (TextLines{std::string("2nd 61:05 ") + c.card + " HAW-Dan Fox"}));
    }
}

TEST(ScoringPage, CautionPeriodIsRightAlignedInThreeColumns) {
    auto model = eaglesAtHawks();
    PenEntry& pen = *model->pens.add();
    // vh is left as add() sets it, and the expected line shows that to be the visitor. Period 3 is
    // named "OT", right-aligned to three columns, and a 100-minute time keeps all its digits.
    pen.prd = 3;
    pen.time = {100, 59};
    pen.uni = "9";
    pen.type = kPenGreen;
    EXPECT_EQ(composeScoringPage(*model).cautions, (TextLines{" OT 100:59 GC EAG-Al Ray"}));
}

}  // namespace
}  // namespace kelvo
