#include "push/subscription.h"

namespace kelvo::push {

unsigned kindBit(std::string_view word) {
    if (word == "goal") return kGoalBit;
    // The page names them as the moments do; "start" and "end" are kept as short forms.
    if (word == "start" || word == "periodStart") return kStartBit;
    if (word == "end" || word == "periodEnd") return kEndBit;
    if (word == "final") return kFinalBit;
    return 0;
}

unsigned teamBit(std::string_view word) {
    if (word == "V") return kVisitorBit;
    if (word == "H") return kHomeBit;
    return 0;
}

}  // namespace kelvo::push
