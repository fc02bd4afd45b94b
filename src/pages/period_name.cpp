#include "pages/viewer_texts.h"

namespace kelvo {

std::string periodName(int period) {
    static constexpr const char* kNames[] = {"", "1st", "2nd", "OT", "OT2", "OT3", "OT4"};
    if (period < 1 || period > kMaxPeriod) return {};
    return kNames[period];
}

}  // namespace kelvo
