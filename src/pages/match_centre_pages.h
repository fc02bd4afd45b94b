#pragma once

#include "game/game_model.h"
#include "game/lineups.h"
#include "game/timeline.h"
#include "pages/page_lines.h"

namespace kelvo {

// The page "lineups": each team's starters and bench (number, name, position, minutes played),
// then its substitutions with their minutes; "Line-ups not given" where the file marks none.
PageLines lineupsPageLines(const GameModel& model, const Lineups& lineups);

// The page "timeline": the game's events in order, one a line, with the fans' minute.
PageLines timelinePageLines(const GameModel& model, const Timeline& timeline);

}  // namespace kelvo
