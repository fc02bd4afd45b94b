/*
 * Names periods by their place against the regulation count. With two regulation periods, period 3
 * is "OT" both ways, and period 4 is "OT2" as an ordinal but "O2" as a box label.
 */
#include "game/periods.h"

#include "game/game_model.h"

namespace kelvo {

int regulationPeriods(const GameModel& model) {
    const int prds = model.filePrds;
    return prds >= 1 && prds <= kMaxPeriod ? prds : kDefaultRegulationPeriods;
}

std::string periodOrdinal(int period, int regulation) {
    static constexpr const char* kOrdinals[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th"};
    if (period < 1) return {};
    // The second test keeps the index within kOrdinals.
    if (period <= regulation && period <= kMaxPeriod) return kOrdinals[period];
    const int overtime = period - regulation;
    return overtime == 1 ? "OT" : "OT" + std::to_string(overtime);
}

std::string periodBoxLabel(int period, int regulation) {
    if (period < 1) return {};
    if (period <= regulation) return std::to_string(period);
    const int overtime = period - regulation;
    return overtime == 1 ? "OT" : "O" + std::to_string(overtime);
}

}  // namespace kelvo
