/*
 * Builds a score card's texts from a game snapshot. cardContent first fills both teams with names,
 * codes, scores and colours. By card kind it then sets the headline, figures and scorer lists, or
 * replaces parts of these for goal and line-up cards, and it ends with the footer. Per-period
 * counts come from model.periods, indexed by team and period, while slot 0 supplies the score and
 * full-game shots and corners. Scorer lists take goals from the front of facts.goals.
 */
#include <map>

#include "game/periods.h"
#include "pdf/score_card.h"

namespace kelvo {

namespace {

// Used per team when the request gives no colour, [kVisitor] then [kHome].
constexpr std::array<const char*, 2> kDefaultColours = {"#000080", "#800000"};
constexpr const char* kDot = " \u00b7 ";

// The sport's word for a period: halves, quarters, or periods otherwise.
std::string periodWord(int regulation) {
    // Two gives "half", four gives "quarter", and any other count gives "period".
    return regulation == 2 ? "half" : regulation == 4 ? "quarter" : "period";
}

std::string periodTitle(const GameModel& model, int period) {
    const int regulation = regulationPeriods(model);
    // With four quarters, period 5 is "Overtime" and period 6 is "Overtime 2".
    if (period > regulation)
        return period == regulation + 1 ? "Overtime"
                                        : "Overtime " + std::to_string(period - regulation);
    return periodOrdinal(period, regulation) + " " + periodWord(regulation);
}

// "Half-time", "End of 3rd quarter", "Full time", "End of overtime".
std::string periodEndTitle(const GameModel& model, int period) {
    const int regulation = regulationPeriods(model);
    // Half-time exists only for an even count and is checked first: with 2 halves, period 1 is
    // half-time and period 2 full time; with 3 periods there is none.
    if (regulation % 2 == 0 && period == regulation / 2) return "Half-time";
    if (period == regulation) return "Full time";
    return "End of " + (period > regulation
                            ? std::string("overtime")
                            : periodOrdinal(period, regulation) + " " + periodWord(regulation));
}

std::string liveHeadline(const GameSnapshot& snapshot) {
    const GameState& state = snapshot.state;
    switch (state.phase) {
        // A running game adds the minute when known; not-started and final games fall through to
        // the state's own status.
        case GamePhase::InProgress:
            return periodTitle(snapshot.model, state.period) +
                   (state.minute.empty() ? "" : kDot + state.minute);
        case GamePhase::EndOfPeriod:
            return periodEndTitle(snapshot.model, state.endedPeriod);
        case GamePhase::NotStarted:
        case GamePhase::Final:
            break;
    }
    return state.statusWithOvertime();
}

int goalsUpTo(const GameModel& model, int team, int period) {
    int goals = 0;
    // Sums periods 1 to period, capped at kMaxPeriod, so kMaxPeriod + 1 means the whole game.
    for (int p = 1; p <= std::min(period, kMaxPeriod); ++p)
        goals += model.periods[static_cast<std::size_t>(team)].goals[static_cast<std::size_t>(p)];
    return goals;
}

int shotsUpTo(const GameModel& model, int team, int period) {
    const TeamPeriods& periods = model.periods[static_cast<std::size_t>(team)];
    // Past the last period the count comes from slot 0 rather than from a sum.
    if (period >= kMaxPeriod + 1) return periods.shots[0];
    int shots = 0;
    for (int p = 1; p <= period; ++p) shots += periods.shots[static_cast<std::size_t>(p)];
    return shots;
}

int cornersUpTo(const GameModel& model, int team, int period) {
    const TeamPeriods& periods = model.periods[static_cast<std::size_t>(team)];
    if (period >= kMaxPeriod + 1) return periods.corners[0];
    int corners = 0;
    for (int p = 1; p <= period; ++p) corners += periods.corners[static_cast<std::size_t>(p)];
    return corners;
}

// "Shots 14–9 · Penalty corners 4–2", home first as the card shows the teams; up to period.
std::string figuresUpTo(const GameSnapshot& snapshot, int period) {
    const GameModel& model = snapshot.model;
    // Home first with an en dash: 14 home shots and 9 visitor shots give "14–9".
    const auto pair = [](int home, int visitor) {
        return std::to_string(home) + "\u2013" + std::to_string(visitor);
    };
    std::string text =
        "Shots " + pair(shotsUpTo(model, kHome, period), shotsUpTo(model, kVisitor, period));
    // Corners appear only when the facts keep them, under their own name.
    if (snapshot.facts.keepsCorners)
        text += kDot + snapshot.facts.cornersName + " " +
                pair(cornersUpTo(model, kHome, period), cornersUpTo(model, kVisitor, period));
    return text;
}

// A goal's kind in the sport's words; "" for an ordinary goal.
std::string goalKind(const GameSnapshot& snapshot, const GoalFacts& goal) {
    if (goal.type == "SO") return "shoot-out";
    // showFhk chooses the wording of a "PS" goal; any other type is ordinary.
    if (goal.type == "PS") return snapshot.model.showFhk != 0 ? "penalty stroke" : "penalty";
    return {};
}

// Each team's scorers with their minutes, in the order they first scored: "Ann Lee 12', 44'".
std::array<std::vector<CardLine>, 2> scorersUpTo(const GameSnapshot& snapshot, int goals) {
    std::array<std::vector<CardLine>, 2> lists;
    std::array<std::map<std::string, std::size_t>, 2> rowOf;
    // Takes the first goals of facts.goals, never more than it holds.
    for (int i = 0; i < goals && i < static_cast<int>(snapshot.facts.goals.size()); ++i) {
        const GoalFacts& goal = snapshot.facts.goals[static_cast<std::size_t>(i)];
        // A goal with no valid team is left out.
        if (goal.team != kVisitor && goal.team != kHome) continue;
        const auto team = static_cast<std::size_t>(goal.team);
        // Goals without a named scorer are listed as "Goal" and share one line per team, because
        // lines are keyed by name.
        const std::string name = goal.scorer ? goal.scorer.name : "Goal";
        const std::string shortName = goal.scorer ? goal.scorer.shortName : "Goal";
        std::string minute = goal.minute;
        if (goal.type == "PS") minute += snapshot.model.showFhk != 0 ? " (ps)" : " (pen.)";
        // The first goal of a name adds a line and records its index; a later goal by the same
        // name appends its minute, so 12' then 44' gives "Ann Lee 12', 44'".
        const auto [row, added] = rowOf[team].emplace(name, lists[team].size());
        if (added) {
            lists[team].push_back({name + " " + minute, shortName + " " + minute});
        } else {
            lists[team][row->second].text += ", " + minute;
            lists[team][row->second].shortText += ", " + minute;
        }
    }
    return lists;
}

// Both teams' goals in periods 1 to period, used as the number of goals from the front of
// facts.goals that a period card lists.
int goalsBefore(const GameSnapshot& snapshot, int period) {
    const GameModel& model = snapshot.model;
    return goalsUpTo(model, kVisitor, period) + goalsUpTo(model, kHome, period);
}

void fillTeams(CardContent& card, const GameSnapshot& snapshot, const CardRequest& request) {
    const GameModel& model = snapshot.model;
    for (int t : {kVisitor, kHome}) {
        const auto i = static_cast<std::size_t>(t);
        CardTeam& team = card.teams[i];
        team.code = snapshot.facts.teams[i].id;
        // Names go longest first: the facts' name, then the model's name if it is not empty and
        // differs, then the code.
        team.names = {snapshot.facts.teams[i].name};
        const std::string cut = snapshot.facts.text(model.team[i].name.view());
        if (!cut.empty() && cut != team.names.front()) team.names.push_back(cut);
        if (!team.code.empty()) team.names.push_back(team.code);
        // Slot 0 holds the game's score so far; goal and period cards overwrite it.
        team.score = model.periods[i].goals[0];
        team.colour = request.colours[i].empty() ? kDefaultColours[i] : request.colours[i];
    }
}

void fillGoal(CardContent& card, const GameSnapshot& snapshot, int number) {
    // number counts goals from 1.
    const GoalFacts& goal = snapshot.facts.goals[static_cast<std::size_t>(number - 1)];
    card.headline = "Goal" + (goal.minute.empty() ? "" : kDot + goal.minute);
    card.focusTeam = goal.team;
    card.hero = goal.scorer ? std::vector<std::string>{goal.scorer.name, goal.scorer.shortName}
                            : std::vector<std::string>{"Goal"};
    std::string note;
    // Two assists give "Assisted by A and B"; a goal kind follows after a dot, or stands alone
    // when no one assisted.
    for (std::size_t i = 0; i < goal.assists.size(); ++i)
        note += (i == 0 ? "Assisted by " : " and ") + goal.assists[i].name;
    const std::string kind = goalKind(snapshot, goal);
    if (!kind.empty()) note += (note.empty() ? "" : kDot) + kind;
    card.heroNote = note;
    // The score just after this goal, not the latest one.
    card.teams[kVisitor].score = goal.visitorScore;
    card.teams[kHome].score = goal.homeScore;
}

void fillLineup(CardContent& card, const GameSnapshot& snapshot, int team) {
    card.headline = "Starting line-up";
    card.focusTeam = team;
    card.showScore = false;
    const auto t = static_cast<std::size_t>(team);
    for (const LineupPlayer& player : snapshot.lineups.teams[t].starters) {
        const PersonFacts person =
            snapshot.facts.person(team, player.person.uni, player.person.name);
        // Shirt number and position are each left out, with no separator, when empty: "7  Ann Lee
        // · Forward".
        const std::string uni = player.person.uni.empty() ? "" : player.person.uni + "  ";
        const std::string position = player.position.empty() ? "" : kDot + player.position;
        card.lists[t].push_back({uni + person.name + position, uni + person.shortName + position});
    }
}

}  // namespace

CardContent cardContent(const GameSnapshot& snapshot, const CardRequest& request) {
    CardContent card;
    card.kind = request.kind;
    fillTeams(card, snapshot, request);
    // For a period card this is the period that ended, and for a goal card the goal counted from
    // 1; a goal card with 0 or less keeps only the teams and footer.
    const int number = cardNumber(snapshot, request);
    const int goals = static_cast<int>(snapshot.facts.goals.size());
    switch (request.kind) {
        case CardKind::kFinal:
            card.headline = snapshot.state.statusWithOvertime();
            card.figures = figuresUpTo(snapshot, kMaxPeriod + 1);
            card.lists = scorersUpTo(snapshot, goals);
            break;
        case CardKind::kScore:
            card.headline = liveHeadline(snapshot);
            card.figures = figuresUpTo(snapshot, kMaxPeriod + 1);
            card.lists = scorersUpTo(snapshot, goals);
            break;
        case CardKind::kPeriod:
            card.headline = periodEndTitle(snapshot.model, number);
            // A period card shows the score as it stood at the end of that period.
            card.teams[kVisitor].score = goalsUpTo(snapshot.model, kVisitor, number);
            card.teams[kHome].score = goalsUpTo(snapshot.model, kHome, number);
            card.figures = figuresUpTo(snapshot, number);
            card.lists = scorersUpTo(snapshot, goalsBefore(snapshot, number));
            break;
        case CardKind::kGoal:
            if (number > 0) fillGoal(card, snapshot, number);
            break;
        case CardKind::kLineup:
            fillLineup(card, snapshot, request.team);
            break;
    }
    const std::string date = snapshot.facts.text(snapshot.model.venue.date.view());
    // The dot appears only when both parts are present; either one alone stands bare.
    card.footer = date + (date.empty() || snapshot.facts.location.empty() ? "" : kDot) +
                  snapshot.facts.location;
    return card;
}

}  // namespace kelvo
