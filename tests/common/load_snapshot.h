#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game/game_reader.h"
#include "pages/game_snapshot.h"
#include "temp_dir.h"

namespace kelvo::test {

// The snapshot of one complete load of a game file, as the live viewer makes it; null when the
// file is incomplete.
inline SnapshotPtr loadSnapshot(
    const std::string& path, const GameSnapshot* previous = nullptr,
    GameSnapshot::Clock::time_point loadedAt =
        GameSnapshot::Clock::time_point(std::chrono::seconds(1800000000))) {
    const TempDir work;
    auto model = std::make_unique<GameModel>();
    GameReader loader(*model, work.file("work.xml"));
    const LoadResult loaded = loader.loadGame(path);
    if (!loaded) return nullptr;
    return makeGameSnapshot(std::move(model), loader.sourcePath(), loaded.contentHash, previous,
                            loadedAt);
}

inline std::string sampleGame() {
    return KELVO_SOURCE_DIR "/samples/sogame.xml";
}

inline std::string hostileGame() {
    return KELVO_TEST_DATA "/web/hostile_game.xml";
}

}  // namespace kelvo::test
