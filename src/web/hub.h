#pragma once

#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "web/asio_names.h"
#include "web/game_channel.h"
#include "web/render_pool.h"
#include "web/server_limits.h"
#include "web/wall.h"
#include "web/web_server.h"

namespace kelvo::web {

class EventStream;
class HttpSession;

// The part of a client's address that counts as one client for the limits: an IPv4 address's /24
// and an IPv6 address's /64 (an IPv4 address mapped into IPv6 is IPv4), since one person or site
// can take any address of such a block.
net::ip::address addressPrefix(const net::ip::address& address);

// "/api/push/key" and "/api/push/subscriptions": the goal alerts' routes (push_routes.cpp).
bool isPushRoute(std::string_view route);
// Whether the target (with "/g/<id>" or not) may be one of them: a body is read only for these.
bool mayBePushTarget(std::string_view target);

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

    // The goal alerts' routes (push_routes.cpp); empty: they answer 404.
    void setPushHandler(WebServer::PushHandler handler) { pushHandler_ = std::move(handler); }
    const WebServer::PushHandler& pushHandler() const { return pushHandler_; }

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
    WebServer::PushHandler pushHandler_;
    // Last: its workers' waiting clients go before the counts they hold.
    std::unique_ptr<RenderPool> pool_;
};

}  // namespace kelvo::web
