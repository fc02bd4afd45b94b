#pragma once

#include <array>
#include <string>
#include <vector>

#include "pages/game_snapshot.h"
#include "pages/score_cards.h"

namespace kelvo {

// What a score card says, composed from the snapshot's facts and state; every text UTF-8.
struct CardTeam {
    std::string code;                // "HOL": the logo's name
    std::vector<std::string> names;  // the whole name, then shorter ones to fall back on
    int score = 0;
    std::string colour;  // "#rrggbb"
};

// A line of a list (scorers, starters), with a shorter form for a narrow card.
struct CardLine {
    std::string text;
    std::string shortText;
};

struct CardContent {
    CardKind kind = CardKind::kScore;
    std::array<CardTeam, 2> teams;  // [kVisitor], [kHome]; the home team is shown first
    std::string headline;           // "Final (OT)", "Half-time", "2nd half · 67'", "Goal · 78'"
    int focusTeam = -1;             // the scoring team of a goal, the team of a line-up
    std::vector<std::string> hero;  // the scorer's names (whole, then shorter); empty: none
    std::string heroNote;           // "Assisted by Bo Ray · penalty stroke"
    bool showScore = true;
    std::string figures;  // "Shots 9–14 · Penalty corners 4–2"
    // Scorers under each team ([kVisitor], [kHome]), or a line-up's starters under focusTeam.
    std::array<std::vector<CardLine>, 2> lists;
    std::string footer;  // "09/27/2025 · Marsh Field, Hollin"
};

// The card's texts; request must name a card the game has (hasCard).
CardContent cardContent(const GameSnapshot& snapshot, const CardRequest& request);

}  // namespace kelvo
