#include "game/moments.h"

#include <gtest/gtest.h>

#include "feeds/feeds.h"
#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::periodXml;
using test::secondHalf;

const char* const kGoalByLee =
    R"(<score vh="H" prd="2" time="67:12" name="Ann Lee" assist1="Bo Ray"></score>)";
const char* const kGoalByDoe = R"(<score vh="V" prd="2" time="70:05" name="Jane Doe"></score>)";
const char* const kGoalByKim = R"(<score vh="H" prd="2" time="68:00" name="Zoe Kim"></score>)";

GameXml withGoals(GameXml game, std::string scores, int visitor, int home) {
    game.scores = std::move(scores);
    game.visitorScore = visitor;
    game.homeScore = home;
    return game;
}

GameXml withPlays(GameXml game, std::string plays) {
    game.plays = std::move(plays);
    return game;
}

// The moments from the first text's snapshot to the second's, one JSON line each.
std::vector<std::string> momentsFrom(const std::string& beforeText, const std::string& afterText) {
    const test::TempDir dir;
    const SnapshotPtr before = test::loadSnapshot(dir.write("before.xml", beforeText));
    const SnapshotPtr after = test::loadSnapshot(dir.write("after.xml", afterText), before.get());
    EXPECT_TRUE(before && after);
    std::vector<std::string> lines;
    if (after)
        for (const Moment& m : after->moments) lines.push_back(momentJson(m));
    return lines;
}

TEST(MomentsTest, BeforeAndAfter) {
    struct Case {
        const char* name;
        GameXml before;
        GameXml after;
        std::vector<std::string> moments;
    };
    const GameXml running = secondHalf("67:00");
    const GameXml leeScored = withGoals(secondHalf("67:30"), kGoalByLee, 0, 1);
    GameXml otherGame = leeScored;
    otherGame.gameId = "GST-HST-2";
    GameXml otherTeam = leeScored;
    otherTeam.homeName = "Others";
    const Case cases[] = {
        {"one goal",
         running,
         leeScored,
         {R"({"seq":2,"type":"goal","team":"H","period":2,"periodName":"2nd","clock":"67:12",)"
          R"("minute":"68'","player":{"uni":"9","name":"Ann Lee"},)"
          R"("assists":[{"uni":"7","name":"Bo Ray"}],"score":{"visitor":0,"home":1}})"}},
        {"two goals in one rewrite, the scorer missing from the roster named as the file has it",
         running,
         withGoals(secondHalf("71:00"), std::string(kGoalByKim) + kGoalByDoe, 1, 1),
         {R"({"seq":2,"type":"goal","team":"H","period":2,"periodName":"2nd","clock":"68:00",)"
          R"("minute":"69'","player":{"name":"Zoe Kim"},"score":{"visitor":0,"home":1}})",
          R"({"seq":2,"type":"goal","team":"V","period":2,"periodName":"2nd","clock":"70:05",)"
          R"("minute":"71'","player":{"uni":"4","name":"Jane Doe"},"score":{"visitor":1,"home":1}})"}},
        {"a card",
         running,
         [&] {
             GameXml g = secondHalf("91:30");
             g.penalties = R"(<pen vh="V" prd="2" time="91:10" name="Jane Doe" type="RED"></pen>)";
             return g;
         }(),
         {R"({"seq":2,"type":"card","team":"V","period":2,"periodName":"2nd","clock":"91:10",)"
          R"("minute":"90+2'","player":{"uni":"4","name":"Jane Doe"},"card":"red"})"}},
        {"a period starts",
         GameXml{},
         withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}})),
         {R"({"seq":2,"type":"periodStart","period":1,"periodName":"1st"})"}},
        {"a period ends",
         withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}})),
         [] {
             GameXml g =
                 withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}, {"46:10", "END-PRD"}}));
             g.status = R"(period="1" clock="46:10")";
             return g;
         }(),
         {R"({"seq":2,"type":"periodEnd","period":1,"periodName":"1st","clock":"46:10",)"
          R"("minute":"45+2'","score":{"visitor":0,"home":0}})"}},
        {"the final",
         leeScored,
         withPlays(withGoals(secondHalf("93:00"), kGoalByLee, 0, 1),
                   periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                       periodXml(2, {{"45:00", "START"}, {"93:00", "END-PRD"}})),
         {R"({"seq":2,"type":"periodEnd","period":2,"periodName":"2nd","clock":"93:00",)"
          R"("minute":"90+3'","score":{"visitor":0,"home":1}})",
          R"({"seq":2,"type":"final","period":2,"periodName":"2nd","score":{"visitor":0,"home":1}})"}},
        {"a goal taken back is a correction, never a goal",
         leeScored,
         secondHalf("68:00"),
         {R"({"seq":2,"type":"correction","score":{"visitor":0,"home":0},)"
          R"("text":"Removed: HST goal at 67:12 by Ann Lee"})"}},
        {"a goal given to another player",
         leeScored,
         withGoals(secondHalf("68:00"),
                   R"(<score vh="H" prd="2" time="67:12" name="Bo Ray"></score>)", 0, 1),
         {R"({"seq":2,"type":"correction","score":{"visitor":0,"home":1},)"
          R"("text":"Changed: HST goal at 67:12 by Ann Lee is now HST goal at 67:12 by Bo Ray"})"}},
        {"a score that went down",
         withGoals(running, "", 0, 2),
         withGoals(running, "", 0, 1),
         {R"({"seq":2,"type":"correction","score":{"visitor":0,"home":1},)"
          R"("text":"Score changed from 0-2 to 0-1"})"}},
        {"the same bytes again", leeScored, leeScored, {}},
        {"a different game id", running, otherGame, {}},
        {"other teams", running, otherTeam, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(momentsFrom(c.before.text(), c.after.text()), c.moments);
    }
}

TEST(MomentsTest, TheFirstLoadHasNone) {
    const test::TempDir dir;
    const SnapshotPtr first = test::loadSnapshot(
        dir.write("game.xml", withGoals(secondHalf("70:00"), kGoalByLee, 0, 1).text()));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->moments.empty());
}

TEST(MomentsTest, ListIsOneObjectOldestFirst) {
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
