/*
 * Loads test game files through GameReader and checks the event list that timelineOf derives. The
 * checks cover order, kinds, teams, minutes, players, running scores and period names. The games
 * are a two-half game, a game in quarters, a game with an OT period and a game still in progress.
 * Every timeline is built the same way, by timelineOfFile.
 */
#include "game/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game_reader.h"
#include "game/lineups.h"

namespace kelvo {
namespace {

// Reads the file from the KELVO_TEST_DATA directory into a model of its own, then derives the
// lineups from that model before building the timeline. A failed load is reported but still yields
// a timeline, so the size checks that follow catch it.
Timeline timelineOfFile(const std::string& name) {
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, {});
    EXPECT_TRUE(reader.loadGame(std::string(KELVO_TEST_DATA) + "/" + name));
    return timelineOf(*model, lineupsOf(*model));
}

// Every event of a game with goals, cards, substitutions and a goalkeeper change, in order.
TEST(TimelineTest, EventsInOrder) {
    // visitor and home hold the running score after the event. team is -1 for period starts,
    // period ends and the final, none of which name a player.
    const struct Case {
        TimelineKind kind;
        int team;
        const char* minute;
        const char* player;
        int visitor;
        int home;
    } kCases[] = {
        {TimelineKind::PeriodStart, -1, "1'", "", 0, 0},
        {TimelineKind::Goal, kHome, "30'", "Ivy Marsh", 0, 1},
        {TimelineKind::Card, kHome, "34'", "Lotte Brandt", 0, 1},
        {TimelineKind::PeriodEnd, -1, "45'", "", 0, 1},
        {TimelineKind::PeriodStart, -1, "46'", "", 0, 1},
        {TimelineKind::Goal, kVisitor, "48'", "Kerr, Eli", 1, 1},
        {TimelineKind::Substitution, kHome, "53'", "Mia Stone", 1, 1},
        {TimelineKind::Substitution, kVisitor, "61'", "Verhoef, Noor", 1, 1},
        {TimelineKind::Substitution, kVisitor, "63'", "Moss, Gale", 1, 1},
        {TimelineKind::Card, kVisitor, "71'", "Obi, Tara", 1, 1},
        {TimelineKind::Substitution, kHome, "76'", "Zoe Nobody", 1, 1},
        {TimelineKind::Substitution, kHome, "81'", "Bea Lund", 1, 1},
        {TimelineKind::Goal, kHome, "90+2'", "Mia Stone", 1, 2},
        {TimelineKind::PeriodEnd, -1, "90+2'", "", 1, 2},
        {TimelineKind::Final, -1, "", "", 1, 2},
    };
    const Timeline timeline = timelineOfFile("lineups_marked.xml");
    // This is an ASSERT rather than an EXPECT, so a short list stops the test before the loop
    // indexes past its end.
    ASSERT_EQ(timeline.events.size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        const TimelineEvent& event = timeline.events[i];
        SCOPED_TRACE(std::to_string(i) + " " + timelineKindName(c.kind));
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.team, c.team);
        EXPECT_EQ(event.time.minute, c.minute);
        EXPECT_EQ(event.player.name, c.player);
        EXPECT_EQ(event.visitorScore, c.visitor);
        EXPECT_EQ(event.homeScore, c.home);
    }
    // These check details the table leaves out: event 1's first assist, event 9's card colour,
    // event 8 as a goalkeeper change with the player going off, and event 12 as a penalty goal.
    EXPECT_EQ(timeline.events[1].assists.at(0).name, "Kim Hale");
    EXPECT_EQ(timeline.events[9].card, "red");
    EXPECT_TRUE(timeline.events[8].goalkeeper);
    EXPECT_EQ(timeline.events[8].off.name, "Dorn, Pia");
    EXPECT_TRUE(timeline.events[12].penalty);
}

std::size_t countOf(const Timeline& timeline, TimelineKind kind) {
    // Counts the events, using the kind member as the projection.
    return static_cast<std::size_t>(
        std::ranges::count(timeline.events, kind, &TimelineEvent::kind));
}

// Four quarters of 15 minutes with penalty corners and strokes; soccer files have neither.
TEST(TimelineTest, FieldHockeyQuarters) {
    const Timeline timeline = timelineOfFile("field_hockey_strokes.xml");
    EXPECT_EQ(countOf(timeline, TimelineKind::PenaltyCorner), 21u);
    EXPECT_EQ(countOf(timeline, TimelineKind::PenaltyStroke), 2u);
    EXPECT_EQ(countOf(timeline, TimelineKind::Goal), 7u);
    EXPECT_EQ(countOf(timeline, TimelineKind::Card), 3u);
    EXPECT_EQ(countOf(timeline, TimelineKind::Substitution), 18u);
    std::vector<std::string> starts;
    for (const TimelineEvent& event : timeline.events)
        if (event.kind == TimelineKind::PeriodStart) starts.push_back(event.time.minute);
    // Quarters of 15 minutes start at 1', 16', 31' and 46', each the minute after the previous
    // quarter ends.
    EXPECT_EQ(starts, (std::vector<std::string>{"1'", "16'", "31'", "46'"}));
    const auto stroke =
        std::ranges::find(timeline.events, TimelineKind::PenaltyStroke, &TimelineEvent::kind);
    // Checked before stroke is dereferenced below.
    ASSERT_NE(stroke, timeline.events.end());
    EXPECT_EQ(stroke->team, kVisitor);
    EXPECT_EQ(stroke->time.minute, "43'");
    EXPECT_EQ(stroke->text,
              "Penalty stroke for BRK: VAN DER WESTHUIZEN, Annelise, saved by CALLOWAY, Juno.");
    // The stroke comes before the goal from its rebound.
    EXPECT_EQ((stroke + 1)->kind, TimelineKind::Goal);
    // The final carries the end score, visitor 3 to home 4.
    EXPECT_EQ(timeline.events.back().kind, TimelineKind::Final);
    EXPECT_EQ(timeline.events.back().visitorScore, 3);
    EXPECT_EQ(timeline.events.back().homeScore, 4);
}

// Every event names its period as the box score does, the final too, so that a page groups them
// by period without naming periods itself.
TEST(TimelineTest, PeriodNames) {
    const struct Case {
        const char* file;
        std::vector<std::string> names;
    } kCases[] = {
        {"lineups_marked.xml", {"1st", "2nd"}},
        {"field_hockey_strokes.xml", {"1st", "2nd", "3rd", "4th"}},
        {"golden_goal.xml", {"1st", "2nd", "OT"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> names;
        for (const TimelineEvent& event : timelineOfFile(c.file).events) {
            EXPECT_FALSE(event.time.periodName.empty()) << timelineKindName(event.kind);
            // A name is added only when it differs from the previous event's name. The list
            // therefore holds each run of a period once, and shows any period that is named again
            // out of order.
            if (names.empty() || names.back() != event.time.periodName)
                names.push_back(event.time.periodName);
        }
        EXPECT_EQ(names, c.names);
    }
}

// A game in progress: the current period has started and not ended; no final.
TEST(TimelineTest, GameInProgress) {
    const Timeline timeline = timelineOfFile("lineups_from_plays.xml");
    // Four events and no final, and the last period start has no end after it.
    ASSERT_EQ(timeline.events.size(), 4u);
    EXPECT_EQ(timeline.events[2].kind, TimelineKind::PeriodStart);
    EXPECT_EQ(timeline.events[3].kind, TimelineKind::Substitution);
    EXPECT_EQ(timeline.events[3].off.name, "Kerr, Eli");
}

}  // namespace
}  // namespace kelvo
