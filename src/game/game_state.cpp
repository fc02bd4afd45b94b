/*
 * Derives where a game stands from the loaded model. phaseOf picks the phase from the completion
 * flag, the last play's action and period, and whether any play or goal exists. gameState then
 * names the current period, or the one just ended, and adds the fans' minute from the status
 * clock. fansMinute turns a period and clock into that minute, splitting time past the end of a
 * regulation period into stoppage time; parseClock supplies it the clock when the clock is text.
 */
#include "game/game_state.h"

#include <algorithm>
#include <cstdio>

#include "game/periods.h"

namespace kelvo {

namespace {

constexpr std::string_view kEndOfPeriodAction = "END-PRD";
// Periods are this long when the file does not say.
constexpr int kDefaultPeriodMinutes = 45;

// Only entries of kind 'p' count; a model whose play lists hold other kinds alone still has no
// plays here.
bool hasPlays(const GameModel& model) {
    return std::ranges::any_of(model.periodPlays, [](const std::vector<PlayEntry>& plays) {
        return std::ranges::any_of(plays, [](const PlayEntry& e) { return e.kind == 'p'; });
    });
}

// Only goals[0] of each side's period record is compared.
bool scoreLevel(const GameModel& model) {
    return model.periods[kVisitor].goals[0] == model.periods[kHome].goals[0];
}

bool lastPlayEndsPeriod(const GameModel& model) {
    return model.lastPlayAction == kEndOfPeriodAction;
}

// The end of regulation, or of an overtime decided by a golden goal, with a winner.
bool endsTheGame(const GameModel& model) {
    // A level score at the end of a regulation or later period does not end the game. Example: two
    // regulation periods, last play END-PRD in period 2 at 1-1 gives EndOfPeriod, not Final.
    return lastPlayEndsPeriod(model) && model.lastPlayPeriod >= regulationPeriods(model) &&
           !scoreLevel(model);
}

GamePhase phaseOf(const GameModel& model) {
    // Final is tested before end of period, so an END-PRD that ends the game reads "Final" rather
    // than "End of 2nd".
    if (model.statusComplete == "Y" || endsTheGame(model)) return GamePhase::Final;
    if (lastPlayEndsPeriod(model)) return GamePhase::EndOfPeriod;
    // All four must hold for NotStarted: no plays, no scores entries and no goals for either side.
    if (!hasPlays(model) && model.scores.count() == 0 && model.periods[kVisitor].goals[0] == 0 &&
        model.periods[kHome].goals[0] == 0)
        return GamePhase::NotStarted;
    return GamePhase::InProgress;
}

// A missing or non-positive fileMinutes falls back to 45.
int periodMinutes(const GameModel& model) {
    return model.fileMinutes > 0 ? model.fileMinutes : kDefaultPeriodMinutes;
}

// "mm:ss" or "mm" into a clock; false when it does not start with a number.
bool parseClock(std::string_view text, Clock& clock) {
    int minutes = 0, seconds = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t digits = i;
    // Digits stop being added once minutes reaches 100000, so a long run of digits cannot
    // overflow; the rest is ignored.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && minutes < 100000; ++i)
        minutes = minutes * 10 + (text[i] - '0');
    // No digit after the leading spaces: clock is left untouched and false is returned.
    if (i == digits) return false;
    if (i < text.size() && text[i] == ':') {
        // Seconds are not held below 60: a digit is added while the value is under 60, so "12:75"
        // reads as 12 minutes 75 seconds.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && seconds < 60; ++i)
            seconds = seconds * 10 + (text[i] - '0');
    }
    clock = Clock{minutes, seconds};
    return true;
}

}  // namespace

std::string GameState::status() const {
    switch (phase) {
        case GamePhase::NotStarted:
            return "Not started";
        case GamePhase::InProgress:
            return "In progress";
        case GamePhase::EndOfPeriod:
            // periodName here is the ended period's name, which gameState sets for this phase.
            return "End of " + periodName;
        case GamePhase::Final:
            return "Final";
    }
    // Reached only for a phase outside the four listed; the status is then "".
    return {};
}

std::string GameState::statusWithOvertime() const {
    // overtime comes from the status period being past regulation, so a final reached in
    // regulation reads plain "Final".
    return phase == GamePhase::Final && overtime ? "Final (OT)" : status();
}

std::string clockText(Clock clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", clock.minutes, clock.seconds);
    return text;
}

// The clock counts from kick-off. Example with 45-minute periods: period 1 at 46:30 is 2790 s,
// past the end at 2700, so added = (90 + 59) / 60 = 2 and the text is "45+2'".
std::string fansMinute(const GameModel& model, int period, Clock clock) {
    const long long elapsed = 60LL * clock.minutes + clock.seconds;
    // A negative clock gives "".
    if (elapsed < 0) return {};
    const long long minute = elapsed / 60 + 1;
    // Overtime and out-of-range periods get a plain minute with no stoppage split.
    if (period < 1 || period > regulationPeriods(model)) return std::to_string(minute) + "'";
    const long long end = static_cast<long long>(period) * periodMinutes(model);
    // The minute is capped at the period end, so 45:00 in period 1 reads "45'" rather than "46'".
    if (elapsed <= end * 60) return std::to_string(std::min(minute, end)) + "'";
    // Any part of a minute past the end counts as a whole one: 1 s over gives "+1".
    const long long added = (elapsed - end * 60 + 59) / 60;
    return std::to_string(end) + "+" + std::to_string(added) + "'";
}

std::string fansMinute(const GameModel& model, int period, std::string_view clock) {
    Clock parsed;
    return parseClock(clock, parsed) ? fansMinute(model, period, parsed) : std::string();
}

GameState gameState(const GameModel& model) {
    GameState state;
    state.phase = phaseOf(model);
    state.period = model.statusPeriod;
    state.periodName = periodOrdinal(model.statusPeriod, regulationPeriods(model));
    state.overtime = model.statusPeriod > regulationPeriods(model);
    if (lastPlayEndsPeriod(model)) state.endedPeriod = model.lastPlayPeriod;
    // Set only after the general name, so at an end of period the ended period's name replaces the
    // status period's.
    if (state.phase == GamePhase::EndOfPeriod)
        state.periodName = periodOrdinal(state.endedPeriod, regulationPeriods(model));
    // A game not started gets no minute, even when the model holds a clock.
    if (state.phase != GamePhase::NotStarted)
        state.minute = fansMinute(model, model.statusPeriod, model.statusClock.view());
    return state;
}

}  // namespace kelvo
