/*
 * Checks momentsBetween, which compares two loads of a game file, one before a rewrite and one
 * after, and returns the moments the rewrite adds. These are goals, cards, period starts and ends,
 * the final, and corrections when an earlier goal or score was changed or taken back. Each side is
 * loaded into a LoadedGame holding the model, the GameFacts made from it and a timeline built with
 * its lineups, and both sides go to momentsBetween with a sequence number. momentText turns each
 * moment into one line, so a case can list what it expects as strings. A different game id or
 * different teams give no moments.
 */
#include "game/moments.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_reader.h"
#include "game/lineups.h"
#include "game/timeline.h"
#include "game_xml.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::periodXml;
using test::secondHalf;

// Kim is not on the home roster, so her goal shows how a scorer the roster lacks is named.
const char* const kGoalByLee =
    R"(<score vh="H" prd="2" time="67:12" name="Ann Lee" assist1="Bo Ray"></score>)";
const char* const kGoalByDoe = R"(<score vh="V" prd="2" time="70:05" name="Jane Doe"></score>)";
const char* const kGoalByKim = R"(<score vh="H" prd="2" time="68:00" name="Zoe Kim"></score>)";

// The score elements and the totals are set apart, so a case can change only the totals with an
// empty scores string, as "a score that went down" does.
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

// A game as a complete load reads it, with its facts and its timeline.
struct LoadedGame {
    // The facts and the timeline are made from this model only after a successful load.
    GameModel model;
    GameFacts facts;
    Timeline timeline;
};

// Both sides of a case are written into the same directory under different names and share one
// work copy path; a failed load gives null.
std::unique_ptr<LoadedGame> load(const test::TempDir& dir, const char* name,
                                 const std::string& text) {
    auto game = std::make_unique<LoadedGame>();
    GameReader reader(game->model, dir.file("work.xml"));
    if (!reader.loadGame(dir.write(name, text))) return nullptr;
    game->facts = GameFacts(game->model);
    // The timeline is built with the game's lineups, which it needs to place players.
    game->timeline = timelineOf(game->model, lineupsOf(game->model));
    return game;
}

// For example, "#9 Ann Lee" when the uniform is known, and just "Zoe Kim" when it is not.
std::string personText(const MomentPerson& who) {
    return (who.uni.empty() ? "" : "#" + who.uni + " ") + who.name;
}

// One moment in a line: its type, team, period, clock, minute, player, assists, card, score and
// text, each only where it has one.
std::string momentText(const Moment& m) {
    // A negative team, a zero period, empty text and absent people or score are all left out. The
    // score is written visitor first, so a home goal gives "0-1".
    std::string text = std::to_string(m.seq) + " " + momentTypeName(m.type);
    if (m.team >= 0) text += m.team == kHome ? " H" : " V";
    if (m.period > 0) text += " " + std::to_string(m.period) + " " + m.periodName;
    if (!m.clock.empty()) text += " " + m.clock;
    if (!m.minute.empty()) text += " " + m.minute;
    if (m.player) text += " by " + personText(*m.player);
    for (const MomentPerson& who : m.assists) text += " assist " + personText(who);
    if (!m.card.empty()) text += " " + m.card;
    if (m.score)
        text += " " + std::to_string(m.score->visitor) + "-" + std::to_string(m.score->home);
    if (!m.text.empty()) text += ": " + m.text;
    return text;
}

// The moments from the first text's game to the second's, one line each.
std::vector<std::string> momentsFrom(const std::string& beforeText, const std::string& afterText) {
    const test::TempDir dir;
    const auto before = load(dir, "before.xml", beforeText);
    const auto after = load(dir, "after.xml", afterText);
    // If either load fails, the case has already failed here, even one that expects no moments,
    // because the empty list returned next would match it.
    EXPECT_TRUE(before && after);
    std::vector<std::string> lines;
    if (!before || !after) return lines;
    // Every moment carries the sequence number passed in, here 2, which is why each expected line
    // starts with "2".
    for (const Moment& m : momentsBetween({before->model, before->facts, before->timeline},
                                          {after->model, after->facts, after->timeline}, 2))
        lines.push_back(momentText(m));
    return lines;
}

TEST(MomentsTest, BeforeAndAfter) {
    struct Case {
        const char* name;
        GameXml before;
        GameXml after;
        std::vector<std::string> moments;
    };
    // Before is the second half at 67:00. After, the clock is at 67:30 and Lee has scored at
    // 67:12, which gives minute 68'.
    const GameXml running = secondHalf("67:00");
    const GameXml leeScored = withGoals(secondHalf("67:30"), kGoalByLee, 0, 1);
    GameXml otherGame = leeScored;
    // Same bytes apart from the game id, so the two loads are of different games.
    otherGame.gameId = "GST-HST-2";
    GameXml otherTeam = leeScored;
    otherTeam.homeName = "Others";
    const Case cases[] = {
        {"one goal",
         running,
         leeScored,
         {"2 goal H 2 2nd 67:12 68' by #9 Ann Lee assist #7 Bo Ray 0-1"}},
        {"two goals in one rewrite, the scorer missing from the roster named as the file has it",
         running,
         withGoals(secondHalf("71:00"), std::string(kGoalByKim) + kGoalByDoe, 1, 1),
         {"2 goal H 2 2nd 68:00 69' by Zoe Kim 0-1",
          "2 goal V 2 2nd 70:05 71' by #4 Jane Doe 1-1"}},
        {"a card",
         running,
         [&] {
             GameXml g = secondHalf("91:30");
             g.penalties = R"(<pen vh="V" prd="2" time="91:10" name="Jane Doe" type="RED"></pen>)";
             return g;
         }(),
         {"2 card V 2 2nd 91:10 90+2' by #4 Jane Doe red"}},
        {"a period starts",
         GameXml{},
         withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}})),
         {"2 periodStart 1 1st"}},
        {"a period ends",
         withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}})),
         [] {
             GameXml g =
                 withPlays(GameXml{}, periodXml(1, {{"00:00", "START"}, {"46:10", "END-PRD"}}));
             g.status = R"(period="1" clock="46:10")";
             return g;
         }(),
         {"2 periodEnd 1 1st 46:10 45+2' 0-0"}},
        {"the final",
         leeScored,
         withPlays(withGoals(secondHalf("93:00"), kGoalByLee, 0, 1),
                   periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                       periodXml(2, {{"45:00", "START"}, {"93:00", "END-PRD"}})),
         {"2 periodEnd 2 2nd 93:00 90+3' 0-1", "2 final 2 2nd 0-1"}},
        {"a goal taken back is a correction, never a goal",
         leeScored,
         secondHalf("68:00"),
         {"2 correction 0-0: Removed: HST goal at 67:12 by Ann Lee"}},
        {"a goal given to another player",
         leeScored,
         withGoals(secondHalf("68:00"),
                   R"(<score vh="H" prd="2" time="67:12" name="Bo Ray"></score>)", 0, 1),
         {"2 correction 0-1: Changed: HST goal at 67:12 by Ann Lee is now HST goal at 67:12 by "
          "Bo Ray"}},
        {"a score that went down",
         withGoals(running, "", 0, 2),
         withGoals(running, "", 0, 1),
         {"2 correction 0-1: Score changed from 0-2 to 0-1"}},
        {"the same bytes again", leeScored, leeScored, {}},
        {"a different game id", running, otherGame, {}},
        {"other teams", running, otherTeam, {}},
    };
    // The expected lines follow the order momentsBetween returns. In "the final", for instance,
    // the end of period 2 comes before the final.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(momentsFrom(c.before.text(), c.after.text()), c.moments);
    }
}

}  // namespace
}  // namespace kelvo
