#pragma once

#include <string>
#include <string_view>

#include "game/game_model.h"

namespace kelvo {

// When something happened: the period, the clock as the file gives it and the fans' minute.
struct GameTime {
    int period = 0;
    std::string periodName;  // "2nd", "OT", as the box score names periods
    std::string clock;       // "62:00"; "" where the file gives none
    std::string minute;      // "63'", "45+2'"; "" without a clock
    long long seconds = 0;   // of play since the kick-off
};

// The seconds of play at which a period starts and ends, by the rules' minutes and overtime
// minutes (clocks run on from one period to the next); end is -1 for an overtime period whose
// length the file does not give.
struct PeriodSpan {
    long long start = 0;
    long long end = -1;
};

PeriodSpan periodSpan(const GameModel& model, int period);

// The time of a clock in a period: the clock as given, the fans' minute and the seconds of play
// (held within the period); a clock that cannot be read counts from the period's start.
GameTime gameTimeOf(const GameModel& model, int period, std::string_view clock);
GameTime gameTimeOf(const GameModel& model, int period, Clock clock);
// A period's time without a clock: its name, and its start in seconds of play.
GameTime periodTimeOf(const GameModel& model, int period);

// The whole minute a moment of play falls in, as minutes played count it: 62:00 is 62, 61:30 62.
int playedMinute(long long seconds);

}  // namespace kelvo
