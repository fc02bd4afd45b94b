#pragma once

#include <string>
#include <string_view>

#include "game/game_model.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"
#include "stats/statistics.h"

namespace kelvo {

// The texts of the player window.
struct PlayerTexts {
    std::string caption;
    std::string gameStats;
    TextLines stats;
    std::string playsHeading;
    TextLines plays;
};

// The player window's state: the player is looked up again by team and uniform at every refresh.
struct PlayerWindowState {
    int playerTeam = kVisitor;
    std::string playerUni;
};

struct PlayerLookup {
    bool shown = false;
    std::string message;  // set when no slot was found; the window shows it
    PlayerTexts texts;
};

// Fills lblGameStats and memoStats of the player on line, of the given team.
void composePlayerStats(const GameModel& model, const SeasonReader& season,
                        const CareerReader& career, int team, const StatLine& line,
                        PlayerTexts& texts);
// Fills lblPlays and memoPlays: every play whose text names the player, by period.
void composePlayerPlays(const GameModel& model, const StatLine& line, PlayerTexts& texts);

// Looks the player up (taking a free slot as the roster look-up does, without changing the model)
// and composes every text; the state changes only when a slot was found.
PlayerLookup composePlayer(const GameModel& model, const SeasonReader& season,
                           const CareerReader& career, PlayerWindowState& state, int team,
                           std::string_view uni);
// Recomposes the texts for the state's player; the caption is kept. False when no slot was found.
bool recomposePlayer(const GameModel& model, const SeasonReader& season, const CareerReader& career,
                     const PlayerWindowState& state, PlayerTexts& texts);
// Opens the player named by a roster or statistics list line ("%-2s %s": the name from the
// fourth character).
PlayerLookup composePlayerFromLine(const GameModel& model, const SeasonReader& season,
                                   const CareerReader& career, PlayerWindowState& state, int team,
                                   std::string_view lineText);

}  // namespace kelvo
