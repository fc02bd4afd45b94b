#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <utility>

#include "pages/game_snapshot.h"
#include "pages/score_cards.h"

namespace kelvo {

// Draws score cards as PNG, each once for what it shows: a new snapshot mostly shows the same
// cards as the last (a goal's card never changes), so the last few drawn are kept by their
// texts, size, colours and logos. Safe to use from any thread.
class CardCache {
public:
    explicit CardCache(std::size_t capacity = 64) : capacity_(capacity) {}

    // The card's PNG; empty when the game has no such card or it cannot be drawn.
    std::string png(const GameSnapshot& snapshot, const CardRequest& request);
    // Pictures drawn, not found kept (for tests and the benchmark).
    std::uint64_t drawn() const;

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<std::pair<std::string, std::string>> kept_;  // key, PNG; the newest first
    std::uint64_t drawn_ = 0;
};

}  // namespace kelvo
