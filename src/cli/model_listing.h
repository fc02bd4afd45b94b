#pragma once

#include <string>

#include "game/game_model.h"

namespace kelvo::cli {

// A readable listing of everything a load put into the model: teams, game information, rosters
// with their statistics lines, team statistics by period, goals, cautions, goalie changes and the
// plays by period. Texts are written as the bytes the model holds.
void appendModelListing(const GameModel& model, std::string& out);

}  // namespace kelvo::cli
