#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "feeds.h"
#include "game_snapshot.h"

namespace kelvo::web {

struct Resource {
    std::string type;
    std::string body;
    bool api = false;
};

// Everything the server answers for one snapshot, rendered once and shared by every response.
struct Content {
    std::uint64_t sequence = 0;
    std::string etag;  // the sequence, quoted
    std::map<std::string, Resource, std::less<>> routes;
    std::string event;  // the snapshot as one event-stream message
};

using ContentPtr = std::shared_ptr<const Content>;

// The routes of the feeds; before the first game is loaded they answer 503.
bool isFeedRoute(std::string_view route);

// snapshot may be null: the pages are served, the feeds answer 503 until a game is loaded.
ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors);

}  // namespace kelvo::web
