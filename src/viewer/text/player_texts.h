#pragma once

#include <string>
#include <string_view>

#include "career_reader.h"
#include "game_model.h"
#include "season_reader.h"
#include "statistics.h"

namespace kelvo {

// The texts of the player window.
struct PlayerTexts {
    std::string caption;
    std::string lblGameStats;
    TextLines memoStats;
    std::string lblPlays;
    TextLines memoPlays;
};

// The player window's state: the player is looked up again by team and uniform at every refresh.
struct PlayerWindowState {
    int playerTeam = kVisitor;
    std::string playerUni;
};

struct ShowPlayerResult {
    bool shown = false;
    std::string message;  // set when no slot was found; the window shows it
    PlayerTexts texts;
};

// Fills lblGameStats and memoStats of the player on line, of the given team.
void ComposePlayerStats(const GameModel& model, const TformLoadSeason& season,
                        const TformLoadCareer& career, int team, const StatLine& line,
                        PlayerTexts& texts);
// Fills lblPlays and memoPlays: every play whose text names the player, by period.
void ComposePlayerPlays(const GameModel& model, const StatLine& line, PlayerTexts& texts);

// Looks the player up (taking a free slot as the roster look-up does, without changing the model)
// and composes every text; the state changes only when a slot was found.
ShowPlayerResult ShowPlayer(const GameModel& model, const TformLoadSeason& season,
                            const TformLoadCareer& career, PlayerWindowState& state, int team,
                            std::string_view uni);
// Recomposes the texts for the state's player; the caption is kept. False when no slot was found.
bool RefreshPlayer(const GameModel& model, const TformLoadSeason& season, const TformLoadCareer& career,
                   const PlayerWindowState& state, PlayerTexts& texts);
// Opens the player named by a roster or statistics list line ("%-2s %s": the name from the
// fourth character).
ShowPlayerResult OpenPlayerFromLine(const GameModel& model, const TformLoadSeason& season,
                                    const TformLoadCareer& career, PlayerWindowState& state,
                                    int team, std::string_view lineText);

}  // namespace kelvo
