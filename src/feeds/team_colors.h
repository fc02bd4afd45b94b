#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// A colours file read: each team's colour by its code, and what was wrong with the lines that
// could not be read ("line 3: ..."), in the file's order.
struct TeamColorsFile {
    TeamColorMap teams;
    std::vector<std::string> problems;
};

// One team a line, its code and its colour as "#rrggbb" ("HOL #7a1f2b"); blank lines and lines
// starting with "#" are comments, as is a "#" after the colour. Codes are matched in any case.
TeamColorsFile parseTeamColors(std::string_view text);

// The colours one game is shown in: the sides colors gives for itself, else the teams' own
// colours of colors.teams by the game's codes. Without the list of teams.
WebColors gameColors(const WebColors& colors, const GameSnapshot* snapshot);

}  // namespace kelvo
