/*
 * Stands in for the cairo renderer when the build has none: no card is drawn, and each drawing
 * call returns kUnavailable with one message.
 */
#include "pdf/card_png.h"

namespace kelvo {

namespace {
constexpr const char* kNoCards = "this build draws no score cards (no cairo library)";
}

bool scoreCardsAvailable() {
    return false;
}

// Only the size is set; the layout has nothing to draw.
CardLayout scoreCardLayout(const GameSnapshot&, const CardRequest& request) {
    CardLayout layout;
    layout.size = request.size;
    return layout;
}

CardResult scoreCardPng(const GameSnapshot&, const CardRequest&, std::string& bytes) {
    bytes.clear();
    return {CardResult::Status::kUnavailable, kNoCards};
}

CardResult writeScoreCard(const GameSnapshot&, const CardRequest&, const std::string&) {
    return {CardResult::Status::kUnavailable, kNoCards};
}

}  // namespace kelvo
