#pragma once

#include <string>

#include "pages/game_snapshot.h"
#include "pages/score_cards.h"
#include "pdf/card_layout.h"

namespace kelvo {

// What drawing a score card came to; true when the picture is drawn (and written).
struct CardResult {
    enum class Status { kDrawn, kNoSuchCard, kUnavailable, kWriteFailed };
    Status status = Status::kDrawn;
    std::string description;  // why it failed, one line

    explicit operator bool() const { return status == Status::kDrawn; }
};

// Whether this build draws score cards (cairo and Pango, as the PDF).
bool scoreCardsAvailable();

// The card's layout as the renderer draws it, with its fonts and the logos it finds.
CardLayout scoreCardLayout(const GameSnapshot& snapshot, const CardRequest& request);

// The card as a PNG picture of the request's size, in bytes; kNoSuchCard when the game has no
// such card (hasCard).
CardResult scoreCardPng(const GameSnapshot& snapshot, const CardRequest& request,
                        std::string& bytes);
// Written to path as every output is (files/file_system.h).
CardResult writeScoreCard(const GameSnapshot& snapshot, const CardRequest& request,
                          const std::string& path);

}  // namespace kelvo
