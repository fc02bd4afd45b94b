/*
 * Builds a shared snapshot from a freshly loaded model, deriving its texts, state, facts, lineups
 * and timeline, and links it to the previous snapshot. The sequence counts up from 1 along the
 * chain. changedAt moves and moments are computed only when the content hash differs from the
 * previous one, so reloading identical bytes keeps the old changedAt and yields no moments.
 */
#include "pages/game_snapshot.h"

namespace kelvo {

const GameModel& modelOf(const SnapshotPtr& snapshot) {
    // A null snapshot reads as a default, empty model, so callers need no null check.
    static const GameModel kNoGame;
    return snapshot ? snapshot->model : kNoGame;
}

SnapshotPtr makeGameSnapshot(std::unique_ptr<GameModel> model, std::string_view sourcePath,
                             std::uint64_t contentHash, const GameSnapshot* previous,
                             GameSnapshot::Clock::time_point loadedAt) {
    auto snapshot = std::make_shared<GameSnapshot>();
    snapshot->sequence = previous ? previous->sequence + 1 : 1;
    snapshot->loadedAt = loadedAt;
    const bool sameBytes = previous && previous->contentHash == contentHash;
    snapshot->changedAt = sameBytes ? previous->changedAt : loadedAt;
    snapshot->contentHash = contentHash;
    snapshot->sourcePath = std::string(sourcePath);
    // The model is moved out of the pointer, which therefore must not be null; the caller's model
    // is left moved-from.
    snapshot->model = std::move(*model);
    snapshot->texts = composeViewerTexts(snapshot->model, sourcePath, 1);
    snapshot->state = gameState(snapshot->model);
    snapshot->facts = GameFacts(snapshot->model);
    snapshot->lineups = lineupsOf(snapshot->model);
    snapshot->timeline = timelineOf(snapshot->model, snapshot->lineups);
    if (previous && !sameBytes)
        snapshot->moments = momentsBetween({previous->model, previous->facts, &previous->timeline},
                                           {snapshot->model, snapshot->facts, &snapshot->timeline},
                                           snapshot->sequence);
    return snapshot;
}

}  // namespace kelvo
