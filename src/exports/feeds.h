#pragma once

#include <cstdint>
#include <string>

#include "game_snapshot.h"

namespace kelvo {

// The home and visitor colours of the viewer's settings, as "#rrggbb".
struct WebColors {
    std::string page = "#ffffe1";
    std::string homeBack = "#ebebeb";
    std::string homeText = "#800000";
    std::string visitorBack = "#ebebeb";
    std::string visitorText = "#000080";

    friend bool operator==(const WebColors&, const WebColors&) = default;
};

// The scoreboard fields as one flat JSON object of strings.
std::string scoreboardJson(const GameSnapshot& snapshot);
// The same object as a one-element array, the form vMix data sources read.
std::string vmixJson(const GameSnapshot& snapshot);
std::string scoreboardXml(const GameSnapshot& snapshot);
// A header line and one line of values, lines ending in CR LF.
std::string scoreboardCsv(const GameSnapshot& snapshot);

// The whole model: teams, rosters with their figures, goals, cautions, plays by period.
std::string gameJson(const GameModel& model);

// What the live page draws: the scoreboard fields, the band, every page's lines and the plays of
// every period, with the colours.
std::string pagesJson(const GameSnapshot& snapshot, const WebColors& colors);

}  // namespace kelvo
