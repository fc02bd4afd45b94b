#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "feeds/feeds.h"
#include "game/moments.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// One game of the many one server follows, as its wall tile and /api/games.json show it.
struct ListedGame {
    std::string id;                      // letters, digits and "-"
    SnapshotPtr snapshot;                // null before the game's first complete load
    const Moment* lastMoment = nullptr;  // the newest moment of this run, if any
    bool gone = false;                   // the file disappeared; the last shown game stays
};

// The game as one line of JSON: the teams with codes, scores and colours, where the game stands,
// its last goal and last moment. It is also the data of the wall's event for this game.
std::string gameListEntryJson(const ListedGame& game, const WebColors& colors);

// {"seq":wallSequence,"games":[...]} from entries made by gameListEntryJson, in the given order.
std::string gameListJson(std::uint64_t wallSequence, const std::vector<std::string>& entries);

}  // namespace kelvo
