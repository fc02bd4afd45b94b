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

// One followed game on the server's thread: its current content, the contents of the last
// kMaxDelay for delayed clients, and the event streams that follow it.
class GameChannel {
public:
    const ContentPtr& content() const { return content_; }
    // The content that was current delay ago (the oldest kept when the server is younger),
    // rendered again from its snapshot when it is not the current one.
    ContentPtr contentAt(std::chrono::seconds delay);
    void setContent(ContentPtr content);
    using Renderer = std::function<ContentPtr(const SnapshotPtr&, const MomentLogPtr&)>;
    void setRenderer(Renderer renderer) { renderer_ = std::move(renderer); }
    // One of many games keeps its history only while delayed clients ask for it: hundreds of
    // games rewritten every few seconds would otherwise hold gigabytes of snapshots.
    void keepHistoryOnDemand() {
        onDemand_ = true;
        keepingHistory_ = false;
    }
    void addStream(const std::shared_ptr<EventStream>& stream);
    // Whether the stream was one of this game's.
    bool removeStream(const EventStream* stream);
    std::size_t clearStreams();
    // Closes every stream that follows the game, as it is no longer followed.
    void closeStreams();

private:
    ContentPtr content_;
    std::unordered_map<const EventStream*, std::weak_ptr<EventStream>> streams_;
    // The snapshots of the last kMaxDelay, oldest first, for delayed clients: snapshots are far
    // smaller than their rendered contents, and a few rendered ones serve every delayed client.
    struct Kept {
        std::chrono::steady_clock::time_point at;
        SnapshotPtr snapshot;
        MomentLogPtr moments;
    };
    std::deque<Kept> history_;
    std::deque<ContentPtr> rendered_;
    Renderer renderer_;
    bool keepingHistory_ = true;
    bool onDemand_ = false;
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
    // The page and /api/games.json as they are now, rendered once for every change.
    ContentPtr content();
    // Adds the game at the end when it is new; false when its entry did not change.
    bool setEntry(const std::string& id, std::string json);
    void removeEntry(std::string_view id);
    const Entry* entry(std::string_view id) const;
    const std::vector<std::string>& ids() const { return ids_; }
    std::uint64_t sequence() const { return sequence_; }

private:
    ContentPtr page_;
    ContentPtr content_;  // null when an entry changed since it was rendered
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> ids_;  // in the order the games came
    std::uint64_t sequence_ = 0;
};

// What every connection shares, on the server's thread only: the followed games (one, or several
// with their wall), the pushing clients, the open connections by client address and the
// connections waiting for a request.
class Hub {
public:
    Hub(net::io_context& io, const ServerLimits& limits) : io_(io), limits_(limits) {}
    net::io_context& io() { return io_; }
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
    // A changed (or removed) wall entry goes to every wall stream.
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
    std::size_t reserve() const;

    net::io_context& io_;
    ServerLimits limits_;
    GameChannel single_;
    bool hasWall_ = false;
    Wall wall_;
    std::map<std::string, std::unique_ptr<GameChannel>, std::less<>> games_;
    // The wall's streams (held by no game).
    std::unordered_map<const EventStream*, std::weak_ptr<EventStream>> wallStreams_;
    std::map<net::ip::address, Held> byPrefix_;
    std::size_t streamsHeld_ = 0;
    // Oldest first: the keys grow.
    std::map<std::uint64_t, std::weak_ptr<HttpSession>> idle_;
    std::uint64_t nextIdleKey_ = 1;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> tracked_;
    std::size_t pruneAt_ = 64;
    std::atomic<std::size_t> connections_{0};
    std::atomic<std::size_t> streamCount_{0};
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
    void answerContent(const http::request<http::empty_body>& request, GameChannel& channel,
                       std::string_view route, std::chrono::seconds delay);
    void answerWall(const http::request<http::empty_body>& request, std::string_view route);
    void answerRedirect(const http::request<http::empty_body>& request,
                        const std::string& location);
    void answerStatus(http::status status, bool keepAlive, std::string_view text = {},
                      std::string_view type = "text/plain; charset=utf-8");
    void answerStreamHead(const http::request<http::empty_body>& request);
    void answerPlayer(const http::request<http::empty_body>& request);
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
    // The wall's entry of this game changed.
    void pushGame(const std::string& id);
    void close();

private:
    // The game's content as the client should see it now.
    void takeCurrent();
    void take(ContentPtr content);
    void takeLater();
    void writeNext();
    void writeContent();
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
    // The wall's games changed since they were last written, and the text being written.
    std::set<std::string, std::less<>> changedGames_;
    std::string gamesText_;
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
