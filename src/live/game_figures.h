#pragma once

#include "game/game_model.h"

namespace kelvo {

// Whether a game's own figures agree: each team's line score against its list of goals, and the
// list against the GOAL plays. A file without a list of goals is a box score kept by hand and
// agrees; so does a full list, which may have dropped goals. An empty list is a list: it says no
// goal was scored. Plays without any GOAL action are plays kept without actions, and agree.
bool figuresAgree(const GameModel& game, bool hasGoalList);

}  // namespace kelvo
