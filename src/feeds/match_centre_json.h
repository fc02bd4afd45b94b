#pragma once

#include "feeds/format_writers.h"
#include "game/game_facts.h"
#include "game/game_model.h"
#include "game/lineups.h"
#include "game/timeline.h"

namespace kelvo {

// The member "lineups": each team's starters, bench and substitutions; texts in UTF-8 and names
// as the game's facts tell them.
void writeLineups(JsonWriter& json, const GameFacts& facts, const Lineups& lineups);

// The member "timeline": the game's events in order.
void writeTimeline(JsonWriter& json, const GameFacts& facts, const Timeline& timeline);

}  // namespace kelvo
