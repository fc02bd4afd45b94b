#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"
#include "web/card_route.h"
#include "web/routes.h"

namespace kelvo::web {

// The moments of this run's game, oldest first, each also as one event-stream message. Immutable:
// a new log is made when moments arrive, and contents without new moments share it.
struct MomentLog {
    std::deque<Moment> moments;
    std::deque<std::string> events;
};
using MomentLogPtr = std::shared_ptr<const MomentLog>;

// The log after snapshot: its moments added (the oldest dropped beyond kMomentsKept), or a new log
// when snapshot is another game than previous.
MomentLogPtr appendMoments(const MomentLogPtr& log, const GameSnapshot* previous,
                           const GameSnapshot& snapshot);

struct Resource {
    Resource() = default;
    Resource(std::string type, std::string body, bool api = false)
        : type(std::move(type)), body(std::move(body)), api(api) {}

    std::string type;
    std::string body;
    bool api = false;
    // Empty: the snapshot's tag. A live page's page keeps its own tag while its bytes stay.
    std::string etag;
    // The body gzip-compressed for clients that accept it; empty when not worth it.
    std::string gzipped;
    // Big enough to be worth compressing: it is, for the first client that accepts gzip.
    bool compressible = false;
};
using ResourcePtr = std::shared_ptr<const Resource>;

// One event of the live stream: what the page's own event stream sends and what is pushed to a
// fan-out server such as nginx's nchan, so both carry the same text.
struct StreamEvent {
    std::uint64_t id = 0;  // the sequence of the snapshot that brought it
    std::string name;      // the event's type, as pages listen for it
    std::string data;      // one line of JSON
    // Only the newest of such events matters: a newer one makes a waiting one useless.
    bool newestOnly = false;
};

// The event as the event stream writes it.
std::string eventStreamText(const StreamEvent& event);

// Everything the server answers for one snapshot. What every client needs at once (the view
// event, the moments) is made with it; each document is rendered, and compressed, on its first
// request, once, and kept while the content lives. The documents are kept behind a lock, so a
// content may be shared by every thread; a rendered document never changes.
class Content {
public:
    std::uint64_t sequence = 0;
    std::string etag;  // the sequence, quoted
    // The small message of the live page's stream: the band and the pages' tags, no pages. Empty
    // before the first game, and in a delayed content until its view is rendered.
    std::string viewEvent;
    MomentLogPtr moments;  // never null
    SnapshotPtr snapshot;
    // For the player documents, composed on request.
    PlayerStatFilesPtr statFiles;
    WebColors colors;
    // A wall's list of games: its entries in the order the games came; null for a game.
    std::shared_ptr<const std::vector<std::string>> wallEntries;
    bool wall = false;
    // The files that never change with the snapshot, rendered once for every content that shares
    // them; null: this content renders them itself.
    std::shared_ptr<const Content> assets;
    // An older snapshot's, made for delayed clients.
    bool older = false;
    // Draws the score cards (kept as documents under their cardKey); null: no cards. Every
    // content takes the one of the assets it shares.
    CardRendererPtr cards;

    // Whether the route names one of this content's documents.
    bool hasRoute(std::string_view route) const;
    // The document as far as it is rendered: null until it is (or, with gzip, until its
    // compressed form is made when it is worth making).
    ResourcePtr ready(std::string_view route, bool gzip) const;
    // The document, rendered (and compressed, with gzip) here when no one did yet. Long: not on
    // the server's I/O thread.
    struct Rendered {
        ResourcePtr resource;
        bool rendered = false;    // rendered by this call
        bool compressed = false;  // compressed by this call
    };
    Rendered document(std::string_view route, bool gzip = false) const;

private:
    struct Entry {
        std::mutex rendering;  // held while it is rendered: two renderers wait for one render
        ResourcePtr plain;
        ResourcePtr packed;
    };
    const Content& ownerOf(std::string_view route) const;
    std::shared_ptr<Entry> entryOf(std::string_view route) const;
    // The view and the seven pages together: the view holds every page's tag.
    void renderView() const;

    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<Entry>, std::less<>> documents_;
};

using ContentPtr = std::shared_ptr<const Content>;

// The routes of a game that are not files: before the first game is loaded they answer 503.
bool isFeedRoute(std::string_view path);

// snapshot may be null: the pages are served, the feeds answer 503 until a game is loaded.
// statFiles may be null: the player documents then show the game's figures only. Renders the view
// event and the pages whose tags it holds; the other documents on request. assets: the files
// shared with other contents (see renderAssets), or null.
ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors,
                         PlayerStatFilesPtr statFiles = nullptr, MomentLogPtr moments = nullptr,
                         ContentPtr assets = nullptr);
// The same content without rendering anything: its documents and view come on request.
// older: an older snapshot's, for delayed clients.
ContentPtr deferredContent(const SnapshotPtr& snapshot, const WebColors& colors,
                           PlayerStatFilesPtr statFiles, MomentLogPtr moments, ContentPtr assets,
                           bool older = false);
// A game's files that do not name the game, for every content of a server to share; with the
// server's card renderer, which the contents sharing them take.
ContentPtr renderAssets(CardRendererPtr cards = nullptr);

// The delay a request asks for with "delay=SECONDS" in its query (0 when it asks for none); empty
// when the value is not a whole number of seconds from 0 to kMaxDelay.
std::optional<std::chrono::seconds> requestedDelay(std::string_view query);

// The events of a new content that go to a fan-out server, in the order they are sent: the view
// event the page follows; none before the first game.
std::vector<StreamEvent> streamEvents(const Content& content);
// The moments of the content's log that came after the snapshot numbered `after`, oldest first,
// each its own event: every one of them matters, unlike a view that a newer one replaces.
std::vector<StreamEvent> momentEvents(const Content& content, std::uint64_t after);

// The wall's page and its files, without the list of games.
ContentPtr renderWallPage();
// The wall with its list of games (entries in order) at the wall's sequence.
ContentPtr wallContent(const ContentPtr& page, std::uint64_t sequence,
                       std::vector<std::string> entries);
// The player document for a query "team=V&uni=7" (team V or H; a uniform of up to four letters
// and digits); empty when the query names no player that way.
struct PlayerReply {
    bool found = false;  // false: the document holds the message that no such player is in the game
    std::string body;
};
std::optional<PlayerReply> playerReply(const Content& content, std::string_view query);

}  // namespace kelvo::web
