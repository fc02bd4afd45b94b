#include "push/subscription.h"

namespace kelvo::push {

unsigned kindBit(std::string_view word) {
    if (word == "goal") return kGoalBit;
    if (word == "start") return kStartBit;
    if (word == "end") return kEndBit;
    if (word == "final") return kFinalBit;
    return 0;
}

unsigned teamBit(std::string_view word) {
    if (word == "V") return kVisitorBit;
    if (word == "H") return kHomeBit;
    return 0;
}

}  // namespace kelvo::push
