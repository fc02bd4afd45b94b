#pragma once

#include <string>

#include "game/game_model.h"

namespace kelvo {

enum class GamePhase { NotStarted, InProgress, EndOfPeriod, Final };

// Where a game stands, as one snapshot of its file shows it.
struct GameState {
    GamePhase phase = GamePhase::NotStarted;
    int period = 0;
    std::string periodName;  // "1st", "4th", "OT", "OT2"
    // The period whose end the last play marks; its name is the status "End of 2nd".
    int endedPeriod = 0;
    std::string minute;     // "34'", "45+2'"; "" without a clock
    bool overtime = false;  // play went on past the regulation periods

    // "Not started", "In progress", "End of 2nd" or "Final".
    std::string status() const;
    // status(), with a final reached in overtime told as such: "Final (OT)".
    std::string statusWithOvertime() const;
};

GameState gameState(const GameModel& model);

// The minute of a clock in a period as fans read it: time past the end of a regulation period is
// stoppage time ("45+2'"); "" for a clock that cannot be read.
std::string fansMinute(const GameModel& model, int period, std::string_view clock);
std::string fansMinute(const GameModel& model, int period, Clock clock);

// "09:40", the clock as the pages write it.
std::string clockText(Clock clock);

}  // namespace kelvo
