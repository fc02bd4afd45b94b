#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// The flat scoreboard for graphics tools, in the order every feed writes it. The per-team fields
// are written once for "Home" and once for "Away" in front of their names.
inline constexpr std::array<std::string_view, 7> kScoreboardGameFields = {
    "Seq", "UpdatedAt", "Status", "Period", "PeriodLabel", "Clock", "Minute"};
inline constexpr std::array<std::string_view, 13> kScoreboardTeamFields = {
    "Name",  "Short",    "Score",       "Shots",    "ShotsOnGoal", "Saves",  "Corners",
    "Fouls", "Offsides", "YellowCards", "RedCards", "GreenCards",  "Scorers"};
inline constexpr std::array<std::string_view, 4> kScoreboardClosingFields = {"LastPlay", "LastGoal",
                                                                             "Venue", "Attendance"};

using ScoreboardFields = std::vector<std::pair<std::string, std::string>>;

// Every field with its value (UTF-8; names, minutes and texts from the game's facts). The scores,
// the period and the team
// figures are the ones the scoreboard band shows for the same snapshot.
ScoreboardFields scoreboardFields(const GameSnapshot& snapshot);

// "2026-12-13T18:04:05Z".
std::string utcTimestamp(GameSnapshot::Clock::time_point time);

class JsonWriter;
// Opens a game document with what each one starts with: its sequence, when it changed and the
// scoreboard's fields.
void beginGameDocument(JsonWriter& json, const GameSnapshot& snapshot);
// The "colors" object the live page, the overlay and the view document read: the viewer's five
// colours and each team's own colour with the text colour readable on it.
void writeWebColors(JsonWriter& json, const WebColors& colors);

}  // namespace kelvo
