#pragma once

#include <string>

#include "pages/game_snapshot.h"

namespace kelvo {

// How current the shown game is, for the viewer's freshness indicator.
struct GameHealth {
    enum class State { kNoGame, kFresh, kStale, kFailing };
    State state = State::kNoGame;
    GameSnapshot::Clock::time_point changedAt;
    std::string failure;  // kFailing: why the newest file could not be shown
};

}  // namespace kelvo
