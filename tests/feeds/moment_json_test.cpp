/*
 * Tests momentJson, which writes one Moment as a JSON object holding only the fields that moment
 * has set, and momentsJson, which wraps a list of moments under "moments" in the order given.
 */
#include <gtest/gtest.h>

#include "feeds/feeds.h"
#include "game/moments.h"

namespace kelvo {
namespace {

// The type is never set here, yet the output says "goal", so a default Moment is a goal.
TEST(MomentJsonTest, AGoalWithEveryField) {
    Moment goal;
    goal.seq = 2;
    goal.team = kHome;
    goal.period = 2;
    goal.periodName = "2nd";
    goal.clock = "67:12";
    goal.minute = "68'";
    goal.player = MomentPerson{"9", "Ann Lee"};
    goal.assists = {{"7", "Bo Ray"}};
    goal.score = MomentScore{0, 1};
    EXPECT_EQ(momentJson(goal),
              R"({"seq":2,"type":"goal","team":"H","period":2,"periodName":"2nd","clock":"67:12",)"
              R"("minute":"68'","player":{"uni":"9","name":"Ann Lee"},)"
              R"("assists":[{"uni":"7","name":"Bo Ray"}],"score":{"visitor":0,"home":1}})");
}

// The card's player has an empty uni, so the player object holds only the name. The correction has
// no team or period and prints neither, yet its 0–0 score is still written.
TEST(MomentJsonTest, OnlyTheFieldsAMomentHas) {
    Moment card;
    card.seq = 2;
    card.type = MomentType::Card;
    card.team = kVisitor;
    card.period = 2;
    card.periodName = "2nd";
    card.clock = "91:10";
    card.minute = "90+2'";
    card.player = MomentPerson{"", "Jane Doe"};
    card.card = "red";
    Moment correction;
    correction.seq = 3;
    correction.type = MomentType::Correction;
    correction.score = MomentScore{0, 0};
    correction.text = "Removed: HST goal at 67:12 by Ann Lee";
    EXPECT_EQ(momentJson(card),
              R"({"seq":2,"type":"card","team":"V","period":2,"periodName":"2nd","clock":"91:10",)"
              R"("minute":"90+2'","player":{"name":"Jane Doe"},"card":"red"})");
    EXPECT_EQ(momentJson(correction),
              R"({"seq":3,"type":"correction","score":{"visitor":0,"home":0},)"
              R"("text":"Removed: HST goal at 67:12 by Ann Lee"})");
}

// With only seq and type set, each object shrinks to those two keys.
TEST(MomentJsonTest, ListIsOneObjectOldestFirst) {
    Moment goal;
    goal.seq = 3;
    goal.type = MomentType::Goal;
    Moment final;
    final.seq = 4;
    final.type = MomentType::Final;
    EXPECT_EQ(momentsJson({goal, final}),
              R"({"moments":[{"seq":3,"type":"goal"},{"seq":4,"type":"final"}]})");
}

}  // namespace
}  // namespace kelvo
