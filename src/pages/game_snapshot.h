#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/game_facts.h"
#include "game/game_model.h"
#include "game/game_state.h"
#include "game/lineups.h"
#include "game/moments.h"
#include "game/timeline.h"
#include "pages/viewer_texts.h"

namespace kelvo {

// One complete load of a game, as every view shows it. It is built once, when the load completed,
// and never changes after: the viewer, the player window and the web view share it read-only.
struct GameSnapshot {
    using Clock = std::chrono::system_clock;

    // 1 for the first complete load of a run, then one more for each.
    std::uint64_t sequence = 0;
    Clock::time_point loadedAt;
    // When the game's bytes last differed from the previous snapshot's (a reload of the same bytes
    // keeps it).
    Clock::time_point changedAt;
    std::uint64_t contentHash = 0;
    std::string sourcePath;
    // The model after the pages were composed: sorted and with its totals rebuilt.
    GameModel model;
    // Every page in the viewer's composition order; the Play-by-play page shows period 1.
    ViewerTexts texts;
    GameState state;
    // Names, minutes and whole texts in UTF-8, for every surface but the desktop's pages.
    GameFacts facts;
    // Both teams' line-ups and the game's events in order, for every surface beyond the viewer.
    Lineups lineups;
    Timeline timeline;
    // What happened since the previous snapshot of the same game; none for a first load.
    std::vector<Moment> moments;
};

using SnapshotPtr = std::shared_ptr<const GameSnapshot>;

// The snapshot's model, or a game with nothing in it before the first complete load.
const GameModel& modelOf(const SnapshotPtr& snapshot);

// Composes every page from a freshly loaded model and freezes both. previous: the snapshot shown
// until now (or null), for the sequence number and the time of the last change.
SnapshotPtr makeGameSnapshot(std::unique_ptr<GameModel> model, std::string_view sourcePath,
                             std::uint64_t contentHash, const GameSnapshot* previous,
                             GameSnapshot::Clock::time_point loadedAt);

}  // namespace kelvo
