#pragma once

#include "feeds/format_writers.h"
#include "game/game_model.h"
#include "game/lineups.h"
#include "game/timeline.h"

namespace kelvo {

// The member "lineups": each team's starters, bench and substitutions.
void writeLineups(JsonWriter& json, const Lineups& lineups);

// The member "timeline": the game's events in order.
void writeTimeline(JsonWriter& json, const Timeline& timeline);

}  // namespace kelvo
