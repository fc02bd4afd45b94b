#pragma once

#include <string>

namespace kelvo {

class GameModel;

// Most games are played in two halves; a file without its own rules is read as one.
inline constexpr int kDefaultRegulationPeriods = 2;

// The game file's rules prds when it is 1 to 6, otherwise two.
int regulationPeriods(const GameModel& model);

// "1st" .. "6th" up to the regulation periods, then "OT", "OT2", ...; "" below 1.
std::string periodOrdinal(int period, int regulation);
// The box score's column label: "1" .. "6" up to the regulation periods, then "OT", "O2", ...
std::string periodBoxLabel(int period, int regulation);

}  // namespace kelvo
