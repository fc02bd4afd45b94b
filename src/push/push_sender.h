#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "pages/game_snapshot.h"
#include "push/endpoint_rules.h"

namespace kelvo::push {

class SubscriptionStore;
class VapidKey;

// Sends each alert the snapshots bring to the subscriptions that asked for it: one message per
// subscription, encrypted for it and signed with the server's VAPID key, on a thread of its own.
// offer() only queues, so that neither the server nor the live source ever waits. Each push
// service gets a few kept-alive HTTPS connections at most; a 429 or 5xx answer is tried again,
// each time later, while the alert is still fresh (its TTL); a subscription answered 404 or 410
// is removed from the store. One log line per alert tells what became of it.
class PushSender {
public:
    struct Settings {
        std::string subject;            // "mailto:..." for the push services
        std::chrono::seconds ttl{300};  // how long a push service keeps an alert for a phone
        std::size_t connectionsPerService = 8;
        AddressRule rule = AddressRule::kPublicOnly;
        std::string caFile;  // trusted besides the system's certificates
        std::chrono::milliseconds firstRetry{500};
    };
    using LogSink = std::function<void(const std::string& text)>;

    // The store and the key must outlive the sender.
    PushSender(SubscriptionStore& store, const VapidKey& key, Settings settings, LogSink log);
    ~PushSender();
    PushSender(const PushSender&) = delete;
    PushSender& operator=(const PushSender&) = delete;

    void start();
    // Drops what still waits and ends the thread.
    void stop();

    // The alerts of the snapshot's moments, to the subscriptions of the game (its id on a wall,
    // "" for the one game).
    void offer(const std::string& game, SnapshotPtr snapshot);
    // Waits until every alert offered is sent, failed or dropped; false when the limit passed.
    bool waitUntilIdle(std::chrono::milliseconds limit);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::push
