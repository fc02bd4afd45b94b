#pragma once

#include "feeds/format_writers.h"
#include "game/game_facts.h"
#include "game/game_model.h"
#include "game/lineups.h"
#include "game/timeline.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// The member "lineups": each team's starters, bench and substitutions; texts in UTF-8 and names
// as the game's facts tell them.
void writeLineups(JsonWriter& json, const GameFacts& facts, const Lineups& lineups);

// The member "timeline": the game's events in order.
void writeTimeline(JsonWriter& json, const GameFacts& facts, const Timeline& timeline);

// The documents for broadcasters, the members of the game document on their own:
// {"lineups":{...}} and {"timeline":[...]}.
std::string lineupsJson(const GameSnapshot& snapshot);
std::string timelineJson(const GameSnapshot& snapshot);
// The starters as a vMix data source: an array of one object per player, the home team's first,
// each of strings "Team" (the team's code), "Number", "Name" (first name first) and "Position";
// empty where the file tells no line-up.
std::string vmixLineupJson(const GameSnapshot& snapshot);

}  // namespace kelvo
