#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/game_facts.h"
#include "game/game_reader.h"
#include "game/lineups.h"
#include "game/moments.h"
#include "game/timeline.h"
#include "game_xml.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;

// One version of a game with everything told about it.
struct Told {
    std::unique_ptr<GameModel> model = std::make_unique<GameModel>();
    GameFacts facts;
    Timeline timeline;

    FactsOf of() const { return {*model, facts, timeline}; }
};

Told told(const test::TempDir& dir, const std::string& name, const GameXml& game) {
    Told t;
    GameReader reader(*t.model, {});
    EXPECT_TRUE(reader.loadGame(dir.write(name, game.text())));
    t.facts = GameFacts(*t.model);
    t.timeline = timelineOf(*t.model, lineupsOf(*t.model));
    return t;
}

std::string play(const char* clock, const char* action, const char* text) {
    return std::string("<play clock=\"") + clock + "\" action=\"" + action + "\" text=\"" + text +
           "\"></play>";
}

// The game as its file is rewritten from before the kick-off to the final whistle; the last
// version takes the first goal back.
std::vector<GameXml> versions() {
    const std::string firstHalf = play("00:00", "START", "Start");
    const std::string halfTime = play("45:00", "END-PRD", "End");
    const std::string secondHalf = play("45:00", "START", "Start") +
                                   play("52:30", "SUB", "HST substitution: Bo Ray for Ann Lee.");
    const std::string goalByLee =
        R"(<score vh="H" prd="1" time="29:23" name="Ann Lee" assist1="Bo Ray"></score>)";
    const std::string goalByDoe = R"(<score vh="V" prd="2" time="60:00" name="Jane Doe"></score>)";
    std::vector<GameXml> games(7);
    games[1].plays = "<period number=\"1\">" + firstHalf + "</period>";
    games[2] = games[1];
    games[2].status = R"(period="1" clock="34:00")";
    games[2].scores = goalByLee;
    games[2].homeScore = 1;
    games[2].penalties = R"(<pen vh="V" prd="1" time="33:40" name="Jane Doe" type="YELLOW"></pen>)";
    games[3] = games[2];
    games[3].status = R"(period="1" clock="45:00")";
    games[3].plays = "<period number=\"1\">" + firstHalf + halfTime + "</period>";
    games[4] = games[3];
    games[4].status = R"(period="2" clock="61:00")";
    games[4].plays += "<period number=\"2\">" + secondHalf + "</period>";
    games[4].scores += goalByDoe;
    games[4].visitorScore = 1;
    games[5] = games[4];
    games[5].status = R"(period="2" clock="92:10" complete="Y")";
    games[5].plays = "<period number=\"1\">" + firstHalf + halfTime +
                     "</period><period number=\"2\">" + secondHalf +
                     play("92:10", "END-PRD", "End") + "</period>";
    games[6] = games[5];
    games[6].scores = goalByDoe;
    games[6].homeScore = 0;
    return games;
}

// What a moment says of when and what, and the score it carries.
std::string momentText(const Moment& m) {
    std::string text = std::string(momentTypeName(m.type)) + " " + std::to_string(m.team) + " " +
                       std::to_string(m.period) + " " + m.minute;
    if (m.score)
        text += " " + std::to_string(m.score->visitor) + "-" + std::to_string(m.score->home);
    return text;
}

// The same of a timeline's event, as its moment tells it: a period's start and the final carry
// no minute, a period's start and a card no score.
std::string eventText(const TimelineEvent& e) {
    const bool start = e.kind == TimelineKind::PeriodStart;
    std::string text = std::string(timelineKindName(e.kind)) + " " + std::to_string(e.team) + " " +
                       std::to_string(e.time.period) + " " +
                       (start || e.kind == TimelineKind::Final ? "" : e.time.minute);
    if (!start && e.kind != TimelineKind::Card && e.kind != TimelineKind::Substitution)
        text += " " + std::to_string(e.visitorScore) + "-" + std::to_string(e.homeScore);
    return text;
}

// An event as both versions of the timeline know it: goals and cards by their number, periods by
// theirs, substitutions by the team's count.
std::tuple<TimelineKind, int, int> keyOf(const TimelineEvent& e) {
    switch (e.kind) {
        case TimelineKind::Goal:
        case TimelineKind::Card:
            return {e.kind, -1, e.number};
        case TimelineKind::Substitution:
            return {e.kind, e.team, e.number};
        default:
            return {e.kind, -1, e.time.period};
    }
}

// after's events that before's timeline does not hold, of the kinds moments tell.
std::vector<std::string> timelineDifference(const Timeline& before, const Timeline& after) {
    std::set<std::tuple<TimelineKind, int, int>> known;
    for (const TimelineEvent& e : before.events) known.insert(keyOf(e));
    std::vector<std::string> added;
    for (const TimelineEvent& e : after.events) {
        const bool told =
            e.kind != TimelineKind::PenaltyCorner && e.kind != TimelineKind::PenaltyStroke;
        if (told && !known.contains(keyOf(e))) added.push_back(eventText(e));
    }
    return added;
}

// The moments of a rewrite are the difference of the two versions' timelines, in its order;
// corrections come on top where a goal or card changed or went away.
TEST(TimelineMomentsTest, MomentsAreTheTimelinesDifference) {
    const test::TempDir dir;
    std::vector<Told> games;
    for (const GameXml& game : versions())
        games.push_back(told(dir, "v" + std::to_string(games.size()) + ".xml", game));
    const struct {
        int before;
        int after;
        std::size_t corrections;
    } cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0},
                 {0, 5, 0}, {2, 5, 0}, {5, 6, 2}, {5, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        const std::vector<Moment> moments =
            momentsBetween(games[c.before].of(), games[c.after].of(), 2);
        std::vector<std::string> told;
        std::size_t corrections = 0;
        for (const Moment& m : moments) {
            if (m.type == MomentType::Correction) {
                ++corrections;
            } else {
                told.push_back(momentText(m));
            }
        }
        EXPECT_EQ(told, timelineDifference(games[c.before].timeline, games[c.after].timeline));
        EXPECT_EQ(corrections, c.corrections);
    }
    // The whole game at once, as the table's derivation gives it.
    const std::vector<std::string> whole = {
        "periodStart -1 1 ",      "goal 1 1 30' 0-1",         "card 0 1 34'",
        "periodEnd -1 1 45' 0-1", "periodStart -1 2 ",        "substitution 1 2 53'",
        "goal 0 2 61' 1-1",       "periodEnd -1 2 90+3' 1-1", "final -1 2  1-1"};
    EXPECT_EQ(timelineDifference(games[0].timeline, games[5].timeline), whole);
}

}  // namespace
}  // namespace kelvo
