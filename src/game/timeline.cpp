/*
 * Builds the game's timeline. Goals, cards, substitutions and field-hockey set pieces become
 * Placed records keyed by period, rank within the period, seconds and clock. Period starts and
 * ends are added for the periods that hold plays, and a final event closes a finished game.
 * timelineOf stable-sorts the records by that key, so events with equal keys keep the order they
 * were gathered in, then addScores runs the score totals over the sorted events.
 */
#include "game/timeline.h"

#include <algorithm>
#include <tuple>

#include "game/attribute_values.h"
#include "game/game_facts.h"
#include "game/game_state.h"

namespace kelvo {

namespace {

// A period's start comes first in it and its end last; the final closes the game.
enum Rank { kStart, kDuring, kEnd, kFinal };

// The sort key of one event, with the event itself. Period events leave seconds and clock at 0,
// because their rank alone places them.
struct Placed {
    int period;
    Rank rank;
    long long seconds;
    long long clock;  // the clock as read: orders events in stoppage time, held at the period's end
    TimelineEvent event;
};

// Any side value other than kVisitor counts as home.
int teamOf(int32_t vh) {
    return vh == kVisitor ? kVisitor : kHome;
}

Placed during(TimelineEvent event) {
    const int period = event.time.period;
    const long long seconds = event.time.seconds;
    const Clock clock = readClock(event.time.clock);
    // A clock read as 45 minutes 30 seconds gives 2730, the tie-break after seconds.
    return {period, kDuring, seconds, 60LL * clock.minutes + clock.seconds, std::move(event)};
}

TimelineEvent goalEvent(const GameModel& model, int number) {
    // number counts from 1, as the loops in timelineOf do.
    const ScoreEntry& goal = model.scores[number];
    // kind is left at its default, Goal.
    TimelineEvent event;
    event.team = teamOf(goal.vh);
    event.time = gameTimeOf(model, goal.prd, goal.time);
    event.number = number;
    event.player = findPerson(model, event.team, goal.scorerUni.view(), goal.scorerName.view());
    for (const auto& [uni, name] : {std::pair{&goal.assist1Uni, &goal.assist1Name},
                                    std::pair{&goal.assist2Uni, &goal.assist2Name}}) {
        // Only assists found among the team's people are kept, the first assist before the second.
        if (LineupPerson assist = findPerson(model, event.team, uni->view(), name->view()))
            event.assists.push_back(std::move(assist));
    }
    event.penalty = (goal.type & kScoreTypePs) != 0;
    return event;
}

TimelineEvent cardEvent(const GameModel& model, int number) {
    const PenEntry& pen = model.pens[number];
    TimelineEvent event;
    event.kind = TimelineKind::Card;
    event.team = teamOf(pen.vh);
    event.time = gameTimeOf(model, pen.prd, pen.time);
    event.number = number;
    event.player = findPerson(model, event.team, pen.uni.view(), pen.name.view());
    event.card = cardColour(pen.type);
    return event;
}

TimelineEvent substitutionEvent(int team, const Substitution& sub) {
    TimelineEvent event;
    event.kind = TimelineKind::Substitution;
    event.team = team;
    event.time = sub.time;
    event.number = sub.number;
    event.player = sub.on;
    event.off = sub.off;
    event.goalkeeper = sub.goalkeeper;
    event.text = sub.text;
    return event;
}

// Penalty corners and strokes, as field-hockey files write them.
void addSetPieces(const GameModel& model, std::vector<Placed>& placed) {
    // Only files with showFhk set give set pieces.
    if (model.showFhk == 0) return;
    for (const KeyPlay& play : model.keyPlays) {
        if (play.action != "PC" && play.action != "PS") continue;
        TimelineEvent event;
        event.kind =
            play.action == "PC" ? TimelineKind::PenaltyCorner : TimelineKind::PenaltyStroke;
        event.team = teamOfPlay(model, play, {});
        event.time = gameTimeOf(model, play.period, play.clock);
        event.text = play.text;
        placed.push_back(during(std::move(event)));
    }
}

bool periodHasPlays(const GameModel& model, int period) {
    // Only entries of kind 'p' count as plays of the period.
    return std::ranges::any_of(model.periodPlays[static_cast<std::size_t>(period)],
                               [](const PlayEntry& e) { return e.kind == 'p'; });
}

GameTime atSeconds(const GameModel& model, int period, long long seconds) {
    return gameTimeOf(
        model, period,
        Clock{static_cast<int32_t>(seconds / 60), static_cast<int32_t>(seconds % 60)});
}

// A period's start at its first second; its end at the game's clock while it is the game's
// period, else at its last second.
Placed periodEvent(const GameModel& model, TimelineKind kind, int period) {
    const PeriodSpan span = periodSpan(model, period);
    TimelineEvent event;
    event.kind = kind;
    if (kind == TimelineKind::PeriodStart) {
        event.time = atSeconds(model, period, span.start);
    } else if (period == model.statusPeriod) {
        event.time = gameTimeOf(model, period, model.statusClock.view());
    } else if (span.end >= 0) {
        event.time = atSeconds(model, period, span.end);
    } else {
        // With no last second known, the period's own time is used.
        event.time = periodTimeOf(model, period);
    }
    return {period, kind == TimelineKind::PeriodStart ? kStart : kEnd, 0, 0, std::move(event)};
}

// A period started with its first play; it ended when a later one started, or when the game's
// last play or its final ends it.
void addPeriods(const GameModel& model, std::vector<Placed>& placed) {
    const GameState state = gameState(model);
    int lastStarted = 0;
    for (int p = 1; p < kPeriodLists; ++p) {
        if (!periodHasPlays(model, p)) continue;
        // A period with plays closes the one before it. Periods without plays get no events, so
        // plays only in periods 1 and 3 give start 1, end 1, start 3.
        if (lastStarted > 0)
            placed.push_back(periodEvent(model, TimelineKind::PeriodEnd, lastStarted));
        placed.push_back(periodEvent(model, TimelineKind::PeriodStart, p));
        lastStarted = p;
    }
    // The last period with plays ends only when the game is final, or when it has stopped at the
    // end of that period or a later one.
    const bool lastEnded =
        state.phase == GamePhase::Final ||
        (state.phase == GamePhase::EndOfPeriod && state.endedPeriod >= lastStarted);
    if (lastStarted > 0 && lastEnded)
        placed.push_back(periodEvent(model, TimelineKind::PeriodEnd, lastStarted));
    if (state.phase == GamePhase::Final) {
        TimelineEvent event;
        event.kind = TimelineKind::Final;
        event.time = periodTimeOf(model, model.statusPeriod);
        // Period kPeriodLists + 1 sorts the final after every period's events, and it is added
        // even when no period has plays.
        placed.push_back({kPeriodLists + 1, kFinal, 0, 0, std::move(event)});
    }
}

// Goals carry the score after them, periods' ends and the final the score then.
void addScores(std::vector<TimelineEvent>& events) {
    int visitor = 0, home = 0;
    for (TimelineEvent& event : events) {
        // Every event takes the totals so far, so a period's end or the final shows the score at
        // that point. A goal of any team other than kHome counts for the visitor.
        if (event.kind == TimelineKind::Goal) (event.team == kHome ? home : visitor) += 1;
        event.visitorScore = visitor;
        event.homeScore = home;
    }
}

}  // namespace

Timeline timelineOf(const GameModel& model, const Lineups& lineups) {
    std::vector<Placed> placed;
    // The gathering order is goals, cards, substitutions, set pieces, then periods. With the
    // stable sort, events with the same key keep this order.
    for (int i = 1; i <= model.scores.count(); ++i) placed.push_back(during(goalEvent(model, i)));
    for (int i = 1; i <= model.pens.count(); ++i) placed.push_back(during(cardEvent(model, i)));
    for (int team : {kVisitor, kHome})
        for (const Substitution& sub : lineups.teams[team].substitutions)
            placed.push_back(during(substitutionEvent(team, sub)));
    addSetPieces(model, placed);
    addPeriods(model, placed);
    std::ranges::stable_sort(placed, {}, [](const Placed& p) {
        return std::tuple(p.period, p.rank, p.seconds, p.clock);
    });
    Timeline timeline;
    for (Placed& p : placed) timeline.events.push_back(std::move(p.event));
    addScores(timeline.events);
    return timeline;
}

const char* timelineKindName(TimelineKind kind) {
    switch (kind) {
        case TimelineKind::PeriodStart:
            return "periodStart";
        case TimelineKind::Goal:
            return "goal";
        case TimelineKind::Card:
            return "card";
        case TimelineKind::Substitution:
            return "substitution";
        case TimelineKind::PenaltyCorner:
            return "penaltyCorner";
        case TimelineKind::PenaltyStroke:
            return "penaltyStroke";
        case TimelineKind::PeriodEnd:
            return "periodEnd";
        case TimelineKind::Final:
            return "final";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

}  // namespace kelvo
