/*
 * Turns the difference between two snapshots of one game into Moments. MomentsMaker first indexes
 * the earlier timeline by a key that stays the same from snapshot to snapshot. take() then tells
 * corrections in a fixed order: goals, then an unexplained drop in the score, then cards. After
 * those come the events of the later timeline whose key the earlier one lacked. A goal correction
 * sets a flag that silences the score correction, so goals must be checked before the score.
 * Player names and play texts come from the facts, not from the timeline.
 */
#include "game/moments.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

#include "game/periods.h"
#include "game/text_format.h"

namespace kelvo {

namespace {

// Strips only spaces; tabs and other blanks stay.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The score as goals[0] of each side's periods, visitor first to match MomentScore.
MomentScore linescoreOf(const GameModel& model) {
    return {model.periods[kVisitor].goals[0], model.periods[kHome].goals[0]};
}

// An event's place in the timeline, the same in every snapshot: goals and cards by their number
// in the game's lists, substitutions by the team's count, periods by their number.
using EventKey = std::tuple<TimelineKind, int, int>;

// Goal and card numbers count across the whole game, so the team is left out as -1. Substitutions
// and other kinds count per team, so the team is part of the key; the home side's second
// substitution keys as {Substitution, kHome, 2}. The kind keeps goal 1 and card 1 apart.
EventKey keyOf(const TimelineEvent& event) {
    switch (event.kind) {
        case TimelineKind::Goal:
        case TimelineKind::Card:
            return {event.kind, -1, event.number};
        case TimelineKind::PeriodStart:
        case TimelineKind::PeriodEnd:
        case TimelineKind::Final:
            return {event.kind, -1, event.time.period};
        default:
            return {event.kind, event.team, event.number};
    }
}

// The moments the timeline's kinds bring; none for the others.
std::optional<MomentType> momentTypeOf(TimelineKind kind) {
    switch (kind) {
        case TimelineKind::Goal:
            return MomentType::Goal;
        case TimelineKind::Card:
            return MomentType::Card;
        case TimelineKind::Substitution:
            return MomentType::Substitution;
        case TimelineKind::PeriodStart:
            return MomentType::PeriodStart;
        case TimelineKind::PeriodEnd:
            return MomentType::PeriodEnd;
        case TimelineKind::Final:
            return MomentType::Final;
        default:
            return std::nullopt;
    }
}

// Compares uniform and name only; whether the roster held the player does not count.
bool samePerson(const LineupPerson& a, const LineupPerson& b) {
    return a.uni == b.uni && a.name == b.name;
}

// Whether a goal or card still says what it said: a change is a correction.
bool sameEvent(const TimelineEvent& a, const TimelineEvent& b) {
    // Only the fields tested here count: a changed running score alone is no change. Assists must
    // match in number and order.
    return a.team == b.team && a.time.period == b.time.period && a.time.clock == b.time.clock &&
           samePerson(a.player, b.player) && a.card == b.card &&
           std::ranges::equal(a.assists, b.assists, samePerson);
}

// An empty PersonFacts, by its own test, gives no person.
std::optional<MomentPerson> momentPerson(const PersonFacts& who) {
    if (!who) return std::nullopt;
    return MomentPerson{who.uni, who.name};
}

// Numbers count from 1, so goal 1 is the list's first entry; the number must lie within the list.
const GoalFacts& goalFacts(const GameFacts& facts, int number) {
    return facts.goals[static_cast<std::size_t>(number - 1)];
}

const CardFacts& cardFacts(const GameFacts& facts, int number) {
    return facts.cards[static_cast<std::size_t>(number - 1)];
}

// Anything that is not a goal is read as a card; callers pass only goals and cards. A goal reads
// like "HOL goal at 12:34 by Ann Lee".
std::string inWords(const GameFacts& facts, const TimelineEvent& event) {
    if (event.kind == TimelineKind::Goal) {
        const GoalFacts& goal = goalFacts(facts, event.number);
        return facts.teams[goal.team].id + " goal at " + goal.clock + " by " + goal.scorer.name;
    }
    const CardFacts& card = cardFacts(facts, event.number);
    return facts.teams[card.team].id + " " + card.card + " card at " + card.clock + " for " +
           card.player.name;
}

class MomentsMaker {
public:
    // was_ holds pointers into before's timeline, so that timeline must outlive the maker.
    MomentsMaker(FactsOf before, FactsOf after, std::uint64_t seq)
        : before_(before), after_(after), seq_(seq) {
        for (const TimelineEvent& event : before.timeline.events)
            was_.emplace(keyOf(event), &event);
    }

    // Corrections first (goals, the score, cards), then what is new, in the timeline's order.
    std::vector<Moment> take() {
        // Goals come before the score check because a goal correction sets explained_, which
        // silences it.
        corrections(TimelineKind::Goal);
        scoreWentDown();
        corrections(TimelineKind::Card);
        // An event whose key was already there is never told as new; for goals and cards, a change
        // shows up as a correction.
        for (const TimelineEvent& event : after_.timeline.events)
            if (!was_.contains(keyOf(event))) added(event);
        // The list is moved out, so take is meant to be called once.
        return std::move(moments_);
    }

private:
    // A correction carries no team, period or clock, only the later snapshot's score.
    Moment correction(std::string text) const {
        Moment m;
        m.seq = seq_;
        m.type = MomentType::Correction;
        m.score = linescoreOf(after_.model);
        m.text = std::move(text);
        return m;
    }

    // A goal or card that changed or went away is a correction, never a new one.
    void corrections(TimelineKind kind) {
        // When two events share a key, emplace keeps the first.
        std::map<EventKey, const TimelineEvent*> now;
        for (const TimelineEvent& event : after_.timeline.events) now.emplace(keyOf(event), &event);
        std::vector<Moment> removed;
        for (const TimelineEvent& event : before_.timeline.events) {
            if (event.kind != kind) continue;
            const auto found = now.find(keyOf(event));
            // Removals wait in their own list so that, for each kind, changes are told before
            // removals.
            if (found == now.end()) {
                removed.push_back(correction("Removed: " + inWords(before_.facts, event)));
            } else if (!sameEvent(event, *found->second)) {
                moments_.push_back(correction("Changed: " + inWords(before_.facts, event) +
                                              " is now " + inWords(after_.facts, *found->second)));
                // Only a goal explains a lower score; a changed card does not.
                explained_ = explained_ || kind == TimelineKind::Goal;
            }
        }
        explained_ = explained_ || (kind == TimelineKind::Goal && !removed.empty());
        std::ranges::move(removed, std::back_inserter(moments_));
    }

    // A score that went down with no goal taken back or changed to tell why.
    void scoreWentDown() {
        const MomentScore was = linescoreOf(before_.model), now = linescoreOf(after_.model);
        // Fires when either side's goals went down, even if the other side's went up. From 2-1 to
        // 1-1 with no goal correction, it reads "Score changed from 2-1 to 1-1".
        if (explained_ || (now.visitor >= was.visitor && now.home >= was.home)) return;
        moments_.push_back(correction(printfText("Score changed from %i-%i to %i-%i", was.visitor,
                                                 was.home, now.visitor, now.home)));
    }

    // Shared fields for a new moment: the period name counts from the later model's regulation
    // periods, and the clock loses its spaces.
    Moment at(MomentType type, const TimelineEvent& event) const {
        Moment m;
        m.seq = seq_;
        m.type = type;
        m.team = event.team;
        m.period = event.time.period;
        m.periodName = periodOrdinal(m.period, regulationPeriods(after_.model));
        m.clock = std::string(trimmed(event.time.clock));
        m.minute = event.time.minute;
        // Goals, period ends and finals carry the running score; cards, period starts and
        // substitutions do not.
        if (type != MomentType::Card && type != MomentType::PeriodStart &&
            type != MomentType::Substitution)
            m.score = MomentScore{event.visitorScore, event.homeScore};
        return m;
    }

    void added(const TimelineEvent& event) {
        const std::optional<MomentType> type = momentTypeOf(event.kind);
        // Timeline kinds without a moment type give nothing.
        if (!type) return;
        Moment m = at(*type, event);
        if (*type == MomentType::Goal) {
            const GoalFacts& goal = goalFacts(after_.facts, event.number);
            m.player = momentPerson(goal.scorer);
            for (const PersonFacts& assist : goal.assists)
                m.assists.push_back(*momentPerson(assist));
        } else if (*type == MomentType::Card) {
            const CardFacts& card = cardFacts(after_.facts, event.number);
            m.player = momentPerson(card.player);
            m.card = card.card;
        } else if (*type == MomentType::Substitution) {
            substituted(event, m);
        } else if (*type != MomentType::PeriodEnd) {
            m.clock.clear();
            m.minute.clear();
        }
        moments_.push_back(std::move(m));
    }

    // Who came on and who went off, as the facts name them, and the play's own text.
    void substituted(const TimelineEvent& event, Moment& m) const {
        // Each lineup person is looked up again in the facts by team, uniform and name.
        const auto told = [&](const LineupPerson& who) {
            return momentPerson(after_.facts.person(event.team, who.uni, who.name));
        };
        m.player = told(event.player);
        m.off = told(event.off);
        m.text = after_.facts.text(event.text);
    }

    FactsOf before_;
    FactsOf after_;
    std::uint64_t seq_;
    // The earlier timeline's events by key, used to tell which events are new.
    std::map<EventKey, const TimelineEvent*> was_;
    std::vector<Moment> moments_;
    // Set once a goal correction has been told, so a lower score needs no message of its own.
    bool explained_ = false;
};

}  // namespace

// The lower-camel names of the moment types; a value outside the enum gives "".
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

// The game id and both teams' id and name must all match.
bool sameGame(const GameModel& before, const GameModel& after) {
    if (before.venue.gameId != after.venue.gameId.view()) return false;
    for (int t : {kVisitor, kHome}) {
        if (before.team[t].id != after.team[t].id.view()) return false;
        if (before.team[t].name != after.team[t].name.view()) return false;
    }
    return true;
}

std::vector<Moment> momentsBetween(FactsOf before, FactsOf after, std::uint64_t seq) {
    // Snapshots of different games give nothing, rather than removing every goal of the first
    // game.
    if (!sameGame(before.model, after.model)) return {};
    return MomentsMaker(before, after, seq).take();
}

}  // namespace kelvo
