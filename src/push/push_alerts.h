#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "pages/game_snapshot.h"

namespace kelvo::push {

class SubscriptionStore;

// How the goal alerts run.
struct AlertSettings {
    static constexpr std::size_t kDefaultMaxPerGame = 50000;
    static constexpr std::size_t kDefaultMax = 200000;
    static constexpr std::size_t kDefaultConnections = 8;

    std::string stateDir;  // holds the subscriptions' database and the VAPID key; it must exist
    std::string subject;   // "mailto:..." (or an https address): whom push services may write to
    std::size_t maxPerGame = kDefaultMaxPerGame;
    std::size_t maxTotal = kDefaultMax;
    std::size_t connectionsPerService = kDefaultConnections;
    // For tests only: endpoints on the loopback address, and a certificate authority of the test's.
    bool allowLoopback = false;
    std::string caFile;
    // Subscribing (or unsubscribing) from one address block: so many at once, then one more
    // every so often.
    double burst = 10;
    std::chrono::milliseconds refill{6000};
};

// One request to the alerts' routes, as the web server read it.
struct PushRequest {
    enum class Method { kGet, kPost, kDelete, kOther };
    Method method = Method::kGet;
    std::string route;  // "/api/push/key" or "/api/push/subscriptions"
    std::string game;   // the game's id on a wall; "" for the one game
    std::string body;
    std::string client;  // the client's address block, for the rate limit
    std::string page;    // the game page's address, which a tapped alert opens
};

struct PushReply {
    unsigned status = 200;
    std::string json;  // {"publicKey":...}, {"subscribed":true}, {"removed":...} or {"error":...}
};

// Goal alerts to fans' phones: the subscriptions, the VAPID key and the sender together.
class PushAlerts {
public:
    using LogSink = std::function<void(const std::string& text)>;

    // Opens the database and the key in the state folder (both made at the first start) and
    // starts the sender; null, with the reason in error, when it cannot.
    static std::unique_ptr<PushAlerts> start(const AlertSettings& settings, LogSink log,
                                             std::string& error);
    ~PushAlerts();
    PushAlerts(const PushAlerts&) = delete;
    PushAlerts& operator=(const PushAlerts&) = delete;

    // Answers one request; from any thread (it may wait for the database: not the I/O thread).
    PushReply answer(const PushRequest& request);
    // The alerts of the snapshot's moments go out; never waits.
    void offer(const std::string& game, SnapshotPtr snapshot);
    bool waitUntilIdle(std::chrono::milliseconds limit);
    void stop();

    struct Impl;

private:
    explicit PushAlerts(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::push
