/*
 * Names a counter. The saves-by-period range is checked first and named by its offset, so
 * kGoalieSaveByPrd1 + 2 gives "savebyprd3".
 */
#include "game/stat_names.h"

namespace kelvo {

std::string counterName(int counter) {
    if (counter >= kGoalieSaveByPrd1 && counter < kGoalieSaveByPrd1 + kSaveByPrdPeriods)
        return "savebyprd" + std::to_string(counter - kGoalieSaveByPrd1 + 1);
    for (const StatName& entry : kStatNames) {
        if (entry.counter == counter) return entry.name;
    }
    return "counter" + std::to_string(counter);
}

}  // namespace kelvo
