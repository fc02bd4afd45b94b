#include "game/moments.h"

#include <algorithm>
#include <tuple>

#include "game/game_state.h"
#include "game/periods.h"
#include "game/text_format.h"

namespace kelvo {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

MomentScore scoreOf(const GameModel& model) {
    return {model.periods[kVisitor].goals[0], model.periods[kHome].goals[0]};
}

std::optional<MomentPerson> momentPerson(const PersonFacts& who) {
    if (!who) return std::nullopt;
    return MomentPerson{who.uni, who.name};
}

bool sameGoal(const ScoreEntry& a, const ScoreEntry& b) {
    return a.vh == b.vh && a.prd == b.prd && a.time.minutes == b.time.minutes &&
           a.time.seconds == b.time.seconds && a.scorerUni == b.scorerUni.view() &&
           a.scorerName == b.scorerName.view() && a.assist1Name == b.assist1Name.view() &&
           a.assist2Name == b.assist2Name.view();
}

bool sameCard(const PenEntry& a, const PenEntry& b) {
    return a.vh == b.vh && a.prd == b.prd && a.time.minutes == b.time.minutes &&
           a.time.seconds == b.time.seconds && a.uni == b.uni.view() && a.name == b.name.view() &&
           a.type == b.type;
}

// Sorts moments by when they happened; a period's start comes first in it and its end last.
struct Ordered {
    int period;
    int rank;  // 0 start, 1 during, 2 end, 3 the final
    long long elapsed;
    Moment moment;
};

Moment at(const GameModel& model, MomentType type, int period, std::uint64_t seq) {
    Moment m;
    m.seq = seq;
    m.type = type;
    m.period = period;
    m.periodName = periodOrdinal(period, regulationPeriods(model));
    return m;
}

Moment eventMoment(const GameModel& model, MomentType type, const EventFacts& event,
                   std::uint64_t seq) {
    Moment m = at(model, type, event.period, seq);
    m.team = event.team;
    m.clock = event.clock;
    m.minute = event.minute;
    return m;
}

Ordered ordered(Moment m, Clock time) {
    const int period = m.period;
    return {period, 1, 60LL * time.minutes + time.seconds, std::move(m)};
}

// number: the goal's place in the model's list.
Ordered goalMoment(FactsOf game, int number, MomentScore& running, std::uint64_t seq) {
    const GoalFacts& goal = game.facts.goals[static_cast<std::size_t>(number - 1)];
    Moment m = eventMoment(game.model, MomentType::Goal, goal, seq);
    m.player = momentPerson(goal.scorer);
    for (const PersonFacts& assist : goal.assists) m.assists.push_back(*momentPerson(assist));
    (m.team == kHome ? running.home : running.visitor) += 1;
    m.score = running;
    return ordered(std::move(m), game.model.scores[number].time);
}

Ordered cardMoment(FactsOf game, int number, std::uint64_t seq) {
    const CardFacts& card = game.facts.cards[static_cast<std::size_t>(number - 1)];
    Moment m = eventMoment(game.model, MomentType::Card, card, seq);
    m.player = momentPerson(card.player);
    m.card = card.card;
    return ordered(std::move(m), game.model.pens[number].time);
}

Moment correction(const GameModel& after, std::string text, std::uint64_t seq) {
    Moment m;
    m.seq = seq;
    m.type = MomentType::Correction;
    m.score = scoreOf(after);
    m.text = std::move(text);
    return m;
}

std::string goalInWords(const GameFacts& facts, int number) {
    const GoalFacts& goal = facts.goals[static_cast<std::size_t>(number - 1)];
    return facts.teams[goal.team].id + " goal at " + goal.clock + " by " + goal.scorer.name;
}

std::string cardInWords(const GameFacts& facts, int number) {
    const CardFacts& card = facts.cards[static_cast<std::size_t>(number - 1)];
    return facts.teams[card.team].id + " " + card.card + " card at " + card.clock + " for " +
           card.player.name;
}

// Goals: new entries after the ones both loads share are goals; an entry that changed or went
// away is a correction and never a goal.
void compareGoals(FactsOf beforeGame, FactsOf afterGame, std::uint64_t seq,
                  std::vector<Moment>& corrections, std::vector<Ordered>& timed) {
    const GameModel& before = beforeGame.model;
    const GameModel& after = afterGame.model;
    const std::size_t correctionsBefore = corrections.size();
    const int shared = std::min(before.scores.count(), after.scores.count());
    for (int i = 1; i <= shared; ++i) {
        if (sameGoal(before.scores[i], after.scores[i])) continue;
        corrections.push_back(correction(after,
                                         "Changed: " + goalInWords(beforeGame.facts, i) +
                                             " is now " + goalInWords(afterGame.facts, i),
                                         seq));
    }
    for (int i = shared + 1; i <= before.scores.count(); ++i)
        corrections.push_back(
            correction(after, "Removed: " + goalInWords(beforeGame.facts, i), seq));
    MomentScore running = scoreOf(before);
    for (int i = shared + 1; i <= after.scores.count(); ++i)
        timed.push_back(goalMoment(afterGame, i, running, seq));
    const MomentScore was = scoreOf(before), now = scoreOf(after);
    const bool explained = corrections.size() > correctionsBefore;
    if (!explained && (now.visitor < was.visitor || now.home < was.home))
        corrections.push_back(correction(after,
                                         printfText("Score changed from %i-%i to %i-%i",
                                                    was.visitor, was.home, now.visitor, now.home),
                                         seq));
}

void compareCards(FactsOf beforeGame, FactsOf afterGame, std::uint64_t seq,
                  std::vector<Moment>& corrections, std::vector<Ordered>& timed) {
    const GameModel& before = beforeGame.model;
    const GameModel& after = afterGame.model;
    const int shared = std::min(before.pens.count(), after.pens.count());
    for (int i = 1; i <= shared; ++i) {
        if (sameCard(before.pens[i], after.pens[i])) continue;
        corrections.push_back(correction(after,
                                         "Changed: " + cardInWords(beforeGame.facts, i) +
                                             " is now " + cardInWords(afterGame.facts, i),
                                         seq));
    }
    for (int i = shared + 1; i <= before.pens.count(); ++i)
        corrections.push_back(
            correction(after, "Removed: " + cardInWords(beforeGame.facts, i), seq));
    for (int i = shared + 1; i <= after.pens.count(); ++i)
        timed.push_back(cardMoment(afterGame, i, seq));
}

int substitutionsOf(const Timeline& timeline, int team) {
    return static_cast<int>(std::ranges::count_if(timeline.events, [team](const TimelineEvent& e) {
        return e.kind == TimelineKind::Substitution && e.team == team;
    }));
}

Ordered substitutionMoment(FactsOf game, const TimelineEvent& event, std::uint64_t seq) {
    Moment m = at(game.model, MomentType::Substitution, event.time.period, seq);
    m.team = event.team;
    m.clock = event.time.clock;
    m.minute = event.time.minute;
    const auto told = [&](const LineupPerson& who) {
        return momentPerson(game.facts.person(event.team, who.uni, who.name));
    };
    m.player = told(event.player);
    m.off = told(event.off);
    m.text = game.facts.text(event.text);
    return {m.period, 1, event.time.seconds, std::move(m)};
}

// Substitutions: each team's beyond the number it had before are new. The timeline holds them in
// the file's order, which the team's numbers follow.
void compareSubstitutions(FactsOf before, FactsOf after, std::uint64_t seq,
                          std::vector<Ordered>& timed) {
    if (!before.timeline || !after.timeline) return;
    const int had[2] = {substitutionsOf(*before.timeline, kVisitor),
                        substitutionsOf(*before.timeline, kHome)};
    for (const TimelineEvent& event : after.timeline->events) {
        if (event.kind == TimelineKind::Substitution && event.team >= 0 &&
            event.number > had[event.team])
            timed.push_back(substitutionMoment(after, event, seq));
    }
}

bool periodHasPlays(const GameModel& model, int period) {
    if (period < 0 || period >= kPeriodLists) return false;
    return std::ranges::any_of(model.periodPlays[static_cast<std::size_t>(period)],
                               [](const PlayEntry& e) { return e.kind == 'p'; });
}

Ordered periodMoment(const GameModel& after, MomentType type, int period, std::uint64_t seq) {
    Moment m = at(after, type, period, seq);
    if (type == MomentType::PeriodEnd) {
        m.score = scoreOf(after);
        if (period == after.statusPeriod) {
            m.clock = std::string(trimmed(after.statusClock.view()));
            m.minute = fansMinute(after, period, after.statusClock.view());
        }
    }
    return {period, type == MomentType::PeriodStart ? 0 : 2, 0, std::move(m)};
}

// A period started when its first play arrived; it ended at its END-PRD, or when a later period
// started without one.
void comparePeriods(const GameModel& before, const GameModel& after, std::uint64_t seq,
                    std::vector<Ordered>& timed) {
    const GameState was = gameState(before), now = gameState(after);
    int lastStarted = 0;
    for (int p = 1; p < kPeriodLists; ++p) {
        if (periodHasPlays(before, p)) lastStarted = p;
        if (periodHasPlays(after, p) && !periodHasPlays(before, p))
            timed.push_back(periodMoment(after, MomentType::PeriodStart, p, seq));
    }
    const int ended = now.endedPeriod;
    for (int p = std::max(lastStarted, 1); p <= kMaxPeriod; ++p) {
        const bool endedBefore = was.endedPeriod >= p;
        const bool laterStarted = periodHasPlays(after, p + 1);
        if (!endedBefore && (p == ended || (laterStarted && p < ended) ||
                             (laterStarted && periodHasPlays(before, p) && ended < p)))
            timed.push_back(periodMoment(after, MomentType::PeriodEnd, p, seq));
    }
    if (now.phase == GamePhase::Final && was.phase != GamePhase::Final) {
        Moment m = at(after, MomentType::Final, after.statusPeriod, seq);
        m.score = scoreOf(after);
        timed.push_back({kPeriodLists + 1, 3, 0, std::move(m)});
    }
}

}  // namespace

const char* momentTypeName(MomentType type) {
    switch (type) {
        case MomentType::Goal:
            return "goal";
        case MomentType::Card:
            return "card";
        case MomentType::Substitution:
            return "substitution";
        case MomentType::PeriodStart:
            return "periodStart";
        case MomentType::PeriodEnd:
            return "periodEnd";
        case MomentType::Final:
            return "final";
        case MomentType::Correction:
            return "correction";
    }
    return "";
}

bool sameGame(const GameModel& before, const GameModel& after) {
    if (before.venue.gameId != after.venue.gameId.view()) return false;
    for (int t : {kVisitor, kHome}) {
        if (before.team[t].id != after.team[t].id.view()) return false;
        if (before.team[t].name != after.team[t].name.view()) return false;
    }
    return true;
}

std::vector<Moment> momentsBetween(FactsOf before, FactsOf after, std::uint64_t seq) {
    std::vector<Moment> moments;
    if (!sameGame(before.model, after.model)) return moments;
    std::vector<Ordered> timed;
    compareGoals(before, after, seq, moments, timed);
    compareCards(before, after, seq, moments, timed);
    compareSubstitutions(before, after, seq, timed);
    comparePeriods(before.model, after.model, seq, timed);
    std::ranges::stable_sort(
        timed, {}, [](const Ordered& o) { return std::tuple(o.period, o.rank, o.elapsed); });
    for (Ordered& o : timed) moments.push_back(std::move(o.moment));
    return moments;
}

}  // namespace kelvo
