#pragma once

#include <chrono>
#include <string>

#include "pages/game_snapshot.h"

namespace kelvo {

// How current the shown game is, for the viewer's freshness indicator.
struct GameHealth {
    // kFinal: the game is over, so no change is expected and it is never stale.
    enum class State { kNoGame, kFresh, kStale, kFailing, kFinal };
    State state = State::kNoGame;
    GameSnapshot::Clock::time_point changedAt;
    std::string failure;  // kFailing: why the newest file could not be shown
    // How long the game has not changed, in whole minutes (the stale state says it).
    std::chrono::minutes unchangedFor{0};
};

}  // namespace kelvo
