#include "game/moments.h"

#include <algorithm>
#include <tuple>

#include "game/game_state.h"
#include "game/periods.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

int teamOf(int32_t vh) {
    return vh == kVisitor ? kVisitor : kHome;
}

MomentScore scoreOf(const GameModel& model) {
    return {model.periods[kVisitor].goals[0], model.periods[kHome].goals[0]};
}

std::optional<MomentPerson> person(const GameModel& model, int team, std::string_view uni,
                                   std::string_view given) {
    MomentPerson who{std::string(trimmed(uni)), playerNamed(model, team, uni, given)};
    if (who.uni.empty() && who.name.empty()) return std::nullopt;
    return who;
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

std::string cardColour(int32_t type) {
    if ((type & kPenRed) != 0) return "red";
    if ((type & kPenYellow) != 0) return "yellow";
    if ((type & kPenGreen) != 0) return "green";
    return {};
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

Ordered goalMoment(const GameModel& model, const ScoreEntry& goal, MomentScore& running,
                   std::uint64_t seq) {
    Moment m = at(model, MomentType::Goal, goal.prd, seq);
    m.team = teamOf(goal.vh);
    m.clock = clockText(goal.time);
    m.minute = fansMinute(model, goal.prd, goal.time);
    m.player = person(model, m.team, goal.scorerUni.view(), goal.scorerName.view());
    for (const auto& [uni, name] : {std::pair{&goal.assist1Uni, &goal.assist1Name},
                                    std::pair{&goal.assist2Uni, &goal.assist2Name}}) {
        if (auto assist = person(model, m.team, uni->view(), name->view()))
            m.assists.push_back(*assist);
    }
    (m.team == kHome ? running.home : running.visitor) += 1;
    m.score = running;
    return {goal.prd, 1, 60LL * goal.time.minutes + goal.time.seconds, std::move(m)};
}

Ordered cardMoment(const GameModel& model, const PenEntry& pen, std::uint64_t seq) {
    Moment m = at(model, MomentType::Card, pen.prd, seq);
    m.team = teamOf(pen.vh);
    m.clock = clockText(pen.time);
    m.minute = fansMinute(model, pen.prd, pen.time);
    m.player = person(model, m.team, pen.uni.view(), pen.name.view());
    m.card = cardColour(pen.type);
    return {pen.prd, 1, 60LL * pen.time.minutes + pen.time.seconds, std::move(m)};
}

Moment correction(const GameModel& after, std::string text, std::uint64_t seq) {
    Moment m;
    m.seq = seq;
    m.type = MomentType::Correction;
    m.score = scoreOf(after);
    m.text = std::move(text);
    return m;
}

std::string goalInWords(const GameModel& model, const ScoreEntry& goal) {
    const int team = teamOf(goal.vh);
    return printfText(
        "%s goal at %s by %s", model.team[team].id.c_str(), clockText(goal.time).c_str(),
        playerNamed(model, team, goal.scorerUni.view(), goal.scorerName.view()).c_str());
}

std::string cardInWords(const GameModel& model, const PenEntry& pen) {
    const int team = teamOf(pen.vh);
    return printfText("%s %s card at %s for %s", model.team[team].id.c_str(),
                      cardColour(pen.type).c_str(), clockText(pen.time).c_str(),
                      playerNamed(model, team, pen.uni.view(), pen.name.view()).c_str());
}

// Goals: new entries after the ones both loads share are goals; an entry that changed or went
// away is a correction and never a goal.
void compareGoals(const GameModel& before, const GameModel& after, std::uint64_t seq,
                  std::vector<Moment>& corrections, std::vector<Ordered>& timed) {
    const std::size_t correctionsBefore = corrections.size();
    const int shared = std::min(before.scores.count(), after.scores.count());
    for (int i = 1; i <= shared; ++i) {
        if (sameGoal(before.scores[i], after.scores[i])) continue;
        corrections.push_back(correction(after,
                                         "Changed: " + goalInWords(before, before.scores[i]) +
                                             " is now " + goalInWords(after, after.scores[i]),
                                         seq));
    }
    for (int i = shared + 1; i <= before.scores.count(); ++i)
        corrections.push_back(
            correction(after, "Removed: " + goalInWords(before, before.scores[i]), seq));
    MomentScore running = scoreOf(before);
    for (int i = shared + 1; i <= after.scores.count(); ++i)
        timed.push_back(goalMoment(after, after.scores[i], running, seq));
    const MomentScore was = scoreOf(before), now = scoreOf(after);
    const bool explained = corrections.size() > correctionsBefore;
    if (!explained && (now.visitor < was.visitor || now.home < was.home))
        corrections.push_back(correction(after,
                                         printfText("Score changed from %i-%i to %i-%i",
                                                    was.visitor, was.home, now.visitor, now.home),
                                         seq));
}

void compareCards(const GameModel& before, const GameModel& after, std::uint64_t seq,
                  std::vector<Moment>& corrections, std::vector<Ordered>& timed) {
    const int shared = std::min(before.pens.count(), after.pens.count());
    for (int i = 1; i <= shared; ++i) {
        if (sameCard(before.pens[i], after.pens[i])) continue;
        corrections.push_back(correction(after,
                                         "Changed: " + cardInWords(before, before.pens[i]) +
                                             " is now " + cardInWords(after, after.pens[i]),
                                         seq));
    }
    for (int i = shared + 1; i <= before.pens.count(); ++i)
        corrections.push_back(
            correction(after, "Removed: " + cardInWords(before, before.pens[i]), seq));
    for (int i = shared + 1; i <= after.pens.count(); ++i)
        timed.push_back(cardMoment(after, after.pens[i], seq));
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

std::string playerNamed(const GameModel& model, int team, std::string_view uni,
                        std::string_view given) {
    if (!isBlank(uni)) {
        for (const StatLine& player : model.players[team])
            if (trimmed(player.uni.view()) == trimmed(uni))
                return std::string(trimmed(player.name.view()));
    }
    return std::string(trimmed(given));
}

bool sameGame(const GameModel& before, const GameModel& after) {
    if (before.venue.gameId != after.venue.gameId.view()) return false;
    for (int t : {kVisitor, kHome}) {
        if (before.team[t].id != after.team[t].id.view()) return false;
        if (before.team[t].name != after.team[t].name.view()) return false;
    }
    return true;
}

std::vector<Moment> momentsBetween(const GameModel& before, const GameModel& after,
                                   std::uint64_t seq) {
    std::vector<Moment> moments;
    if (!sameGame(before, after)) return moments;
    std::vector<Ordered> timed;
    compareGoals(before, after, seq, moments, timed);
    compareCards(before, after, seq, moments, timed);
    comparePeriods(before, after, seq, timed);
    std::ranges::stable_sort(
        timed, {}, [](const Ordered& o) { return std::tuple(o.period, o.rank, o.elapsed); });
    for (Ordered& o : timed) moments.push_back(std::move(o.moment));
    return moments;
}

}  // namespace kelvo
