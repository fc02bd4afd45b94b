#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"
#include "web/content.h"
#include "web/server_limits.h"

namespace kelvo::web {

// How a start ended. Converts to true only when the server listens.
struct StartResult {
    enum class Status { kListening, kBadAddress, kPortInUse, kNoPermission, kNotBound };
    Status status = Status::kNotBound;
    std::string reason;  // why the server did not start, for the window or the command line
    std::string address;
    unsigned short port = 0;  // the port bound, also when 0 was asked for

    explicit operator bool() const { return status == Status::kListening; }
    std::string description() const;
};

// The live game over HTTP: the page, the overlay, the feeds and the event stream, served from one
// thread of its own. publish() may be called from any thread; the server keeps the snapshot it is
// given and never touches a model being loaded.
class WebServer {
public:
    explicit WebServer(WebColors colors = {}, ServerLimits limits = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    StartResult start(const std::string& address, unsigned short port);
    // Closes every connection and joins the server's thread.
    void stop();
    bool running() const;

    void publish(SnapshotPtr snapshot);

    // Follows several games instead of one: "/" becomes the wall, which lists every game, and
    // each game is served under "/g/<id>/" as the one game is served at "/". Before the start.
    void enableWall();
    // The game of that id (see GameIds), added when new; snapshot may be null before its first
    // complete load.
    void publishGame(const std::string& id, SnapshotPtr snapshot);
    // The game's file disappeared (or came back): the wall says so and the last game stays.
    void setGameGone(const std::string& id, bool gone);
    // The game is no longer followed: it leaves the wall (its streams hear "removed") and its
    // addresses answer 404.
    void forgetGame(const std::string& id);
    // Hears each content the event stream sends, on the server's thread: it must only hand it on.
    using ContentSink = std::function<void(const ContentPtr& content)>;
    void setContentSink(ContentSink sink);
    void setColors(WebColors colors);
    // The season and career files the player documents add to the game's figures.
    void setStatFiles(PlayerStatFilesPtr files);

    // The goal alerts' routes: "/api/push/key" and "/api/push/subscriptions" (under "/g/<id>/" on
    // a wall) are handed to this handler, which runs on a worker (it may wait for a database) and
    // answers JSON; without one they answer 404. Before the start.
    struct PushCall {
        std::string method;  // "GET", "POST", "DELETE", ...
        std::string route;   // "/api/push/key" or "/api/push/subscriptions"
        std::string game;    // the game's id on a wall; "" for the one game
        std::string body;    // at most kMaxPushBodyBytes
        std::string client;  // the client's address block (see ServerLimits), for rate limits
        std::string page;    // the game page's address: the request's Referer, else its path
    };
    struct PushAnswer {
        unsigned status = 200;
        std::string json;
    };
    using PushHandler = std::function<PushAnswer(const PushCall& call)>;
    void setPushHandler(PushHandler handler);
    // Draws the score cards of "/api/card/..." (see card_route.h); without one they answer 404.
    // Before the start.
    void setCardRenderer(CardRendererPtr cards);

    // Hears each document rendered (compressed: each compression) on the server's workers, on
    // the worker (for tests). Before the start.
    using RenderHook = std::function<void(std::string_view route, bool compressed)>;
    void setRenderHook(RenderHook hook);

    // Open connections, pushing or not (for tests and the load tool).
    std::size_t connectionCount() const;
    // Event streams the server keeps a place for (for tests and the load tool).
    std::size_t streamCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::web
