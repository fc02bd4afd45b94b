/*
 * Gives a period's ordinal name: periodName is empty outside 1 to kMaxPeriod, while the button
 * caption passes any period through.
 */
#include "game/periods.h"
#include "pages/viewer_texts.h"

namespace kelvo {

std::string periodName(int period, int regulation) {
    if (period < 1 || period > kMaxPeriod) return {};
    return periodOrdinal(period, regulation);
}

std::string periodButtonCaption(int period, int regulation) {
    return periodOrdinal(period, regulation);
}

}  // namespace kelvo
