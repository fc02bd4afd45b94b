#pragma once

#include <string_view>

#include "game/game_model.h"

// The value forms that game, season and career files write the same way.
namespace kelvo {

// "%d:%d": minutes, then seconds; both start at 0, and what cannot be read stays 0.
Clock readClock(std::string_view value);

// Comma-separated saves for periods 1, 2, ...: "6,2" gives periods 1 and 2, "6,,2" stops after
// period 1, and a value beyond the last period the line holds has no slot.
void readSavesByPeriod(std::string_view value, StatLine& line);

}  // namespace kelvo
