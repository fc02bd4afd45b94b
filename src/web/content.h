#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"

namespace kelvo::web {

struct Resource {
    Resource() = default;
    Resource(std::string type, std::string body, bool api = false)
        : type(std::move(type)), body(std::move(body)), api(api) {}

    std::string type;
    std::string body;
    bool api = false;
    // Empty: the snapshot's tag. A live page's page keeps its own tag while its bytes stay.
    std::string etag;
    // The body gzip-compressed once for every client that accepts it; empty when not worth it.
    std::string gzipped;
};

// Everything the server answers for one snapshot, rendered once and shared by every response.
struct Content {
    std::uint64_t sequence = 0;
    std::string etag;  // the sequence, quoted
    std::map<std::string, Resource, std::less<>> routes;
    std::string event;  // the snapshot as one event-stream message
    // The small message of the live page's stream: the band and the pages' tags, no pages.
    std::string viewEvent;
    // For the player documents, composed on request.
    SnapshotPtr snapshot;
    PlayerStatFilesPtr statFiles;
};

using ContentPtr = std::shared_ptr<const Content>;

// The routes of the feeds; before the first game is loaded they answer 503.
bool isFeedRoute(std::string_view route);

// snapshot may be null: the pages are served, the feeds answer 503 until a game is loaded.
// statFiles may be null: the player documents then show the game's figures only.
ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors,
                         PlayerStatFilesPtr statFiles = nullptr);

inline constexpr std::string_view kPlayerRoute = "/api/player.json";
inline constexpr std::string_view kViewRoute = "/api/view.json";
// Followed by a page's id and ".json".
inline constexpr std::string_view kPageRoutePrefix = "/api/page/";

// The player document for a query "team=V&uni=7" (team V or H; a uniform of up to four letters
// and digits); empty when the query names no player that way.
struct PlayerReply {
    bool found = false;  // false: the document holds the message that no such player is in the game
    std::string body;
};
std::optional<PlayerReply> playerReply(const Content& content, std::string_view query);

}  // namespace kelvo::web
