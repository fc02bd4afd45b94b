#pragma once

#include <string>
#include <vector>

#include "game/game_model.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"

namespace kelvo {

// One of a player's figure tables, for a surface that lays tables out itself: a row for each
// figure and a column for each span (the game, and the season and career where their files have
// the player).
struct FigureTable {
    std::string heading;
    std::vector<std::string> spans;  // "Game", "Season", "Career"
    // The figure's name and its value in each span.
    std::vector<std::vector<std::string>> rows;
};

// The plays of one period whose text names the player.
struct PeriodPlays {
    std::string period;  // "1st"
    std::vector<std::string> plays;
};

// The player window's figures as tables: the player's, and the goalie's where the player kept goal.
std::vector<FigureTable> playerFigureTables(const GameModel& model, const SeasonReader& season,
                                            const CareerReader& career, int team,
                                            const StatLine& line);
// Every play whose text names the player, by period, as the player window lists them.
std::vector<PeriodPlays> playsInvolving(const GameModel& model, const StatLine& line);

}  // namespace kelvo
