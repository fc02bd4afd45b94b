#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "web/content.h"
#include "web/render_pool.h"
#include "web/server_limits.h"
#include "web/web_server.h"

namespace kelvo::web {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

class EventStream;
class HttpSession;

// The part of a client's address that counts as one client for the limits: an IPv4 address's /24
// and an IPv6 address's /64 (an IPv4 address mapped into IPv6 is IPv4), since one person or site
// can take any address of such a block.
net::ip::address addressPrefix(const net::ip::address& address);

// How many games of a wall keep a delay history at once, each for a while after a delayed client
// asked.
struct HistoryBudget {
    std::size_t games = 0;
    std::size_t maxGames = kHistoryGames;
};

// One followed game on the server's thread: its current content, the snapshots of the last
// kMaxDelay for delayed clients, and the event streams that follow it.
class GameChannel {
public:
    const ContentPtr& content() const { return content_; }
    // The content that was current delay ago (the oldest kept when the server is younger). An
    // older one is made without rendering: its documents are rendered as they are asked for.
    ContentPtr contentAt(std::chrono::seconds delay);
    // The content answers from now on; announce() sends it to the streams once its view is made.
    void setContent(ContentPtr content);
    // False when the content is no longer current, or is the same game as the one sent last.
    bool announce(const ContentPtr& content);
    // Makes the content of an older snapshot; cheap, as it renders nothing.
    using Maker = std::function<ContentPtr(const SnapshotPtr&, const MomentLogPtr&)>;
    void setMaker(Maker maker) { maker_ = std::move(maker); }
    // The history holds snapshots of about this many bytes at most; the oldest go first.
    void setHistoryBytes(std::size_t bytes) { historyBytes_ = bytes; }
    // One of many games keeps its history only for a while after delayed clients ask, and only
    // while few others do: hundreds of games rewritten every few seconds would otherwise hold
    // gigabytes of snapshots.
    void keepHistoryOnDemand(HistoryBudget& budget) {
        budget_ = &budget;
        keepingHistory_ = false;
    }
    ~GameChannel();
    void addStream(const std::shared_ptr<EventStream>& stream);
    // Whether the stream was one of this game's.
    bool removeStream(const EventStream* stream);
    std::size_t clearStreams();
    // Closes every stream that follows the game, as it is no longer followed.
    void closeStreams();

private:
    void askForHistory();
    void stopHistory();
    void trimHistory(std::chrono::steady_clock::time_point now);
    // Keeps a delayed content a little while for the next delayed client.
    void remember(const ContentPtr& content);

    ContentPtr content_;
    ContentPtr announced_;
    std::unordered_map<const EventStream*, std::weak_ptr<EventStream>> streams_;
    // The snapshots of the last kMaxDelay, oldest first, for delayed clients: snapshots are far
    // smaller than their rendered contents. A content made for one lives while it is used.
    struct Kept {
        std::chrono::steady_clock::time_point at;
        SnapshotPtr snapshot;
        MomentLogPtr moments;
        std::size_t bytes = 0;
        std::weak_ptr<const Content> content;
    };
    std::deque<Kept> history_;
    std::size_t keptBytes_ = 0;
    std::size_t historyBytes_ = kDelayHistoryBytes;
    std::deque<ContentPtr> rendered_;
    Maker maker_;
    bool keepingHistory_ = true;
    HistoryBudget* budget_ = nullptr;  // null: the one game keeps its history always
    std::chrono::steady_clock::time_point lastDelayedAt_;
};

// The wall of a server that follows several games: each game's entry of /api/games.json, and the
// streams that hear of every changed entry.
class Wall {
public:
    struct Entry {
        std::string json;
        std::uint64_t changedAt = 0;  // the wall's sequence when it last changed
    };
    // The page and its files; the list of games is added on request.
    void setPage(ContentPtr page) { page_ = std::move(page); }
    // The page and /api/games.json as they are now; the list is rendered on request.
    ContentPtr content();
    // Adds the game at the end when it is new; false when its entry did not change.
    bool setEntry(const std::string& id, std::string json);
    void removeEntry(std::string_view id);
    const Entry* entry(std::string_view id) const;
    // The events of these games' entries as they are now, in the order of their ids; "removed"
    // for a game that left the wall.
    std::string eventsText(const std::set<std::string, std::less<>>& ids) const;
    const std::vector<std::string>& ids() const { return ids_; }
    std::uint64_t sequence() const { return sequence_; }

private:
    ContentPtr page_;
    ContentPtr content_;  // null when an entry changed since it was made
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> ids_;  // in the order the games came
    std::uint64_t sequence_ = 0;
};

// What every connection shares, on the server's thread only: the followed games (one, or several
// with their wall), the pushing clients, the open connections by client address and the
// connections waiting for a request.
class Hub {
public:
    Hub(net::io_context& io, const ServerLimits& limits, RenderPool::Hook hook = {})
        : io_(io),
          limits_(limits),
          wallFlush_(std::in_place, io),
          pool_(std::make_unique<RenderPool>(io, hook)) {
        single_.setHistoryBytes(limits.delayHistoryBytes);
    }
    net::io_context& io() { return io_; }
    RenderPool& pool() { return *pool_; }
    // Lets the workers finish, forgets who waited for them and drops the wall's timer: before
    // the I/O context goes.
    void releaseIo() {
        pool_.reset();
        wallFlush_.reset();
    }
    const ServerLimits& limits() const { return limits_; }
    // The one game of a single-game server.
    GameChannel& single() { return single_; }
    // With several games: "/" is the wall and each game is served under "/g/<id>/".
    bool hasWall() const { return hasWall_; }
    void enableWall() { hasWall_ = true; }
    Wall& wall() { return wall_; }
    // The game of that id on a server with a wall; null when there is none.
    GameChannel* game(std::string_view id);
    GameChannel& addGame(const std::string& id);
    // The game leaves the wall, its streams are closed and its addresses answer 404.
    void removeGame(std::string_view id);
    // A changed (or removed) wall entry goes to every wall stream, with the others changed at
    // most kWallEventsEvery before.
    void wallEntryChanged(const std::string& id);

    void addStream(GameChannel* channel, const std::shared_ptr<EventStream>& stream);
    void removeStream(GameChannel* channel, const EventStream* stream);
    void closeAll();
    std::atomic<std::size_t>& connections() { return connections_; }
    const std::atomic<std::size_t>& streamCount() const { return streamCount_; }

    // The limits hold for each address's prefix (addressPrefix) together.
    // Whether a new connection from this address may be taken; at the cap, the oldest idle
    // connection is closed to make room.
    bool admit(const net::ip::address& address);
    bool mayStream(const net::ip::address& address) const;
    // Streams never take the places kept for new clients: a stream holds its place for as long
    // as it likes, an idle connection gives it up.
    bool streamsFull() const { return streamsHeld_ >= limits_.maxConnections - reserve(); }
    // A stream taken, oldest first, so that it can be closed to make room.
    void holdStream(const net::ip::address& address, std::weak_ptr<EventStream> stream);
    // When full: closes the oldest stream of the block holding the most, if that block holds more
    // than one beyond this address's, so that a few blocks cannot keep every place from others.
    bool closeStreamOfTheLargest(const net::ip::address& address);
    // Counted while a slot lives.
    void countIn(const net::ip::address& address, bool stream);
    void countOut(const net::ip::address& address, bool stream);

    // A connection waiting for a request may be closed to make room; the key to leave with.
    std::uint64_t enterIdle(std::weak_ptr<HttpSession> session);
    void leaveIdle(std::uint64_t key);

    // Every connection registers here so that a stop can close it.
    void track(std::weak_ptr<void> connection, std::function<void()> close);

private:
    struct Held {
        std::size_t connections = 0;
        std::size_t streams = 0;
        std::deque<std::weak_ptr<EventStream>> streamsOldestFirst;
    };
    bool closeOldestIdle();
    void sendWallEntries();
    std::size_t reserve() const;

    net::io_context& io_;
    ServerLimits limits_;
    HistoryBudget historyBudget_;  // before the games that count in it
    GameChannel single_;
    bool hasWall_ = false;
    Wall wall_;
    std::map<std::string, std::unique_ptr<GameChannel>, std::less<>> games_;
    // The wall's streams (held by no game), and the entries changed since they last heard.
    std::unordered_map<const EventStream*, std::weak_ptr<EventStream>> wallStreams_;
    std::set<std::string, std::less<>> wallChanged_;
    std::optional<net::steady_timer> wallFlush_;
    bool wallFlushArmed_ = false;
    std::chrono::steady_clock::time_point wallSentAt_;
    std::map<net::ip::address, Held> byPrefix_;
    std::size_t streamsHeld_ = 0;
    // Oldest first: the keys grow.
    std::map<std::uint64_t, std::weak_ptr<HttpSession>> idle_;
    std::uint64_t nextIdleKey_ = 1;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> tracked_;
    std::size_t pruneAt_ = 64;
    std::atomic<std::size_t> connections_{0};
    std::atomic<std::size_t> streamCount_{0};
    // Last: its workers' waiting clients go before the counts they hold.
    std::unique_ptr<RenderPool> pool_;
};

// Counts one open connection, or stream, of its address for as long as it lives.
class ConnectionCount {
public:
    ConnectionCount(Hub& hub, net::ip::address address, bool stream = false)
        : hub_(hub), address_(address), stream_(stream) {
        hub_.countIn(address_, stream_);
    }
    ~ConnectionCount() { hub_.countOut(address_, stream_); }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
    const net::ip::address& address() const { return address_; }

private:
    Hub& hub_;
    net::ip::address address_;
    bool stream_;
};

// One connection answering requests, after Beast's asynchronous HTTP server example.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, Hub& hub, net::ip::address address);
    void run();
    void close();

private:
    void doRead();
    void onRead(beast::error_code ec, std::size_t bytes);
    void answerParseError(beast::error_code ec);
    void answer(const http::request<http::empty_body>& request);
    void answerResource(const http::request<http::empty_body>& request, const Resource& resource);
    // The document of answering_, once a worker rendered it.
    void answerDocument(const http::request<http::empty_body>& request, std::string_view route);
    void answerContent(const http::request<http::empty_body>& request, GameChannel& channel,
                       std::string_view route, std::chrono::seconds delay);
    void answerWall(const http::request<http::empty_body>& request, std::string_view route);
    void answerRedirect(const http::request<http::empty_body>& request,
                        const std::string& location);
    void answerStatus(http::status status, bool keepAlive, std::string_view text = {},
                      std::string_view type = "text/plain; charset=utf-8");
    void answerStreamHead(const http::request<http::empty_body>& request);
    void answerPlayer(const http::request<http::empty_body>& request);
    void answerCard(const http::request<http::empty_body>& request, std::string_view route);
    void answerPlayer(const http::request<http::empty_body>& request,
                      const std::optional<PlayerReply>& reply);
    void startEventStream(const http::request<http::empty_body>& request, GameChannel* channel,
                          std::chrono::seconds delay);
    template <class Body>
    void send(http::response<Body>&& response);
    void onWrite(bool close, beast::error_code ec, std::size_t bytes);
    void leaveIdle();

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::shared_ptr<void> response_;
    ContentPtr answering_;  // keeps the bodies being written alive
    ResourcePtr document_;  // the document being written
    Resource player_;       // the player document being written
    Hub& hub_;
    ConnectionCount count_;
    std::uint64_t idleKey_ = 0;  // 0: not waiting for a request
};

// One Server-Sent Events client: it holds at most the newest snapshot it has not taken yet.
// The whole game in each message, or the live page's small messages; the moments follow each
// snapshot. A delayed client takes each snapshot that much later. A wall client follows the
// wall instead of a game: one message for each changed game, the newest entry only.
enum class EventKind { kGame, kView, kWall };

class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    // channel: the game followed; null for the wall.
    EventStream(beast::tcp_stream&& stream, Hub& hub, GameChannel* channel,
                net::ip::address address, std::string lastEventId,
                EventKind kind = EventKind::kGame, std::chrono::seconds delay = {});
    void run();
    void push(ContentPtr content);
    // The wall's entries of these games changed; text: their events as they are now.
    void pushGames(const std::set<std::string, std::less<>>& ids,
                   const std::shared_ptr<const std::string>& text);
    void close();

private:
    // The game's content as the client should see it now.
    void takeCurrent();
    void take(ContentPtr content);
    void takeLater();
    void writeNext();
    void writeContent();
    void writeEvent(const ResourcePtr& document);
    void writeGames();
    void write(std::string_view text);
    void onWrite(beast::error_code ec);
    void watchForClose();
    void armHeartbeat();

    beast::tcp_stream stream_;
    Hub& hub_;
    GameChannel* channel_;
    std::string lastEventId_;
    EventKind kind_;
    std::chrono::seconds delay_;
    std::size_t waiting_ = 0;  // delayed snapshots not taken yet
    // The newest snapshot whose moments were sent; later moments go with the next snapshot.
    std::uint64_t momentsSentTo_ = 0;
    std::vector<net::const_buffer> buffers_;
    std::string header_;
    ContentPtr writing_;
    ContentPtr pending_;
    ContentPtr shown_;  // the newest content taken
    // The event of writing_ when it is made of a rendered document: its head and the document.
    std::string eventHead_;
    ResourcePtr document_;
    // The wall's games changed since they were last written, and the text being written.
    std::set<std::string, std::less<>> changedGames_;
    std::string gamesText_;
    std::shared_ptr<const std::string> sharedText_;
    bool busy_ = false;
    bool heartbeatDue_ = false;
    bool closed_ = false;
    net::steady_timer heartbeat_;
    ConnectionCount count_;
};

// Accepts connections, refusing politely beyond the cap.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    Listener(Hub& hub, tcp::acceptor&& acceptor);
    void run();
    void close();

private:
    void doAccept();
    void onAccept(beast::error_code ec, tcp::socket socket);
    static void refuse(tcp::socket& socket);

    Hub& hub_;
    tcp::acceptor acceptor_;
    net::steady_timer retry_;
};

}  // namespace kelvo::web
