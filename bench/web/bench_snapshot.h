#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/game_reader.h"
#include "pages/game_snapshot.h"

namespace kelvo::bench {

// One complete load of a game file as the live source makes it, read where it is (no work copy);
// null when the file is not complete. contentHash, when given, stands for the bytes' hash: a
// benchmark that reloads one file can count each load as changed bytes.
inline SnapshotPtr loadBenchSnapshot(const std::string& path,
                                     const GameSnapshot* previous = nullptr,
                                     std::optional<std::uint64_t> contentHash = std::nullopt) {
    auto model = std::make_unique<GameModel>();
    GameReader loader(*model, std::string());
    const LoadResult loaded = loader.loadGame(path);
    if (!loaded) return nullptr;
    return makeGameSnapshot(std::move(model), loader.sourcePath(),
                            contentHash.value_or(loaded.contentHash), previous,
                            GameSnapshot::Clock::now());
}

}  // namespace kelvo::bench
