/*
 * Places moments of play on one count of seconds since kick-off. periodSpan lays the regulation
 * periods end to end at the file's period length, then overtime periods at the overtime length.
 * gameTimeOf joins a period and clock into a GameTime with the clock text, the fans' minute and
 * seconds held within the period's span. periodTimeOf stands in when no clock can be read.
 */
#include "game/game_time.h"

#include <algorithm>

#include "game/attribute_values.h"
#include "game/game_state.h"
#include "game/periods.h"

namespace kelvo {

namespace {

// Periods are this long when the file does not say, as the fans' minute reads them.
constexpr int kDefaultPeriodMinutes = 45;

// Same 45-minute fallback as the fans' minute uses, so both agree on where a period ends.
long long regulationSeconds(const GameModel& model) {
    return 60LL * (model.fileMinutes > 0 ? model.fileMinutes : kDefaultPeriodMinutes);
}

bool startsWithDigit(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] >= '0' && text[first] <= '9';
}

// Clamped to the start always, and to the end only when the end is known.
long long secondsWithin(const PeriodSpan& span, long long seconds) {
    seconds = std::max(seconds, span.start);
    return span.end >= 0 ? std::min(seconds, span.end) : seconds;
}

}  // namespace

PeriodSpan periodSpan(const GameModel& model, int period) {
    const int regulation = regulationPeriods(model);
    const long long length = regulationSeconds(model);
    // Example with 45-minute periods: period 2 spans 2700 to 5400 s; a period of 0 or less spans 0
    // to 0.
    if (period <= regulation)
        return {std::max(period - 1, 0) * length, std::max(period, 0) * length};
    // Example: two 45-minute periods and 15 overtime minutes; period 4 starts at 5400 + 900 = 6300
    // and ends at 7200.
    const long long overtime = 60LL * model.fileMinutesOt;
    const long long start = regulation * length + (period - regulation - 1) * overtime;
    // Without an overtime length every overtime period starts at the end of regulation with an
    // open end.
    if (overtime <= 0) return {regulation * length, -1};
    return {start, start + overtime};
}

GameTime gameTimeOf(const GameModel& model, int period, Clock clock) {
    GameTime time = periodTimeOf(model, period);
    time.clock = clockText(clock);
    time.minute = fansMinute(model, period, clock);
    // The clock runs on from period to period, so 62:00 in period 2 is 3720 s; a clock before the
    // period's start is raised to it.
    time.seconds = secondsWithin(periodSpan(model, period), 60LL * clock.minutes + clock.seconds);
    return time;
}

GameTime gameTimeOf(const GameModel& model, int period, std::string_view clock) {
    // An unreadable clock leaves the clock and minute texts empty.
    if (!startsWithDigit(clock)) return periodTimeOf(model, period);
    GameTime time = gameTimeOf(model, period, readClock(clock));
    // The clock keeps the file's own text rather than the "mm:ss" form.
    time.clock = std::string(clock);
    return time;
}

GameTime periodTimeOf(const GameModel& model, int period) {
    GameTime time;
    time.period = period;
    time.periodName = periodOrdinal(period, regulationPeriods(model));
    time.seconds = periodSpan(model, period).start;
    return time;
}

int playedMinute(long long seconds) {
    // Rounds up, negatives to 0: 3690 s gives 62, and so does 3720.
    return static_cast<int>((std::max(seconds, 0LL) + 59) / 60);
}

}  // namespace kelvo
