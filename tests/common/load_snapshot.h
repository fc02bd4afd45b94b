#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game_reader.h"
#include "game_snapshot.h"
#include "temp_dir.h"

namespace kelvo::test {

// The snapshot of one complete load of a game file, as the live viewer makes it; null when the
// file is incomplete.
inline SnapshotPtr loadSnapshot(const std::string& path, const GameSnapshot* previous = nullptr,
                                std::uint64_t contentHash = 1) {
    const TempDir work;
    auto model = std::make_unique<GameModel>();
    TformLoadGame loader(*model, work.file("work.xml"));
    if (!loader.loadGame(path)) return nullptr;
    return makeGameSnapshot(
        std::move(model), loader.sourcePath(), contentHash, previous,
        std::chrono::system_clock::time_point(std::chrono::seconds(1800000000)));
}

inline std::string sampleGame() {
    return KELVO_SOURCE_DIR "/samples/sogame.xml";
}

inline std::string hostileGame() {
    return KELVO_TEST_DATA "/web/hostile_game.xml";
}

}  // namespace kelvo::test
