#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "web/content.h"
#include "web/push_queue.h"

namespace kelvo::web {

// Publishes the live stream's events to a fan-out server (nginx with nchan), which holds the
// subscribers, so that their number costs this process nothing. One kept-alive HTTP/1.1 connection
// on a thread of its own: offer() only queues and never waits, so a slow or missing publisher
// never delays the server, the publish folder or the desktop. Each moment is posted in order as
// its own "moment" event; of the snapshots' views only the newest waits, so a slow publisher
// skips views but gets every moment. While the publisher cannot be reached, the events wait (the
// moments up to PushQueue's limit, the newest view per channel) and the push is retried, each
// time a little later; the log hears once that it went away and once that it is back.
class EventPusher {
public:
    using LogSink = std::function<void(const std::string& text)>;

    static constexpr std::chrono::milliseconds kFirstRetry{100};
    static constexpr std::chrono::milliseconds kLongestRetry{2000};
    // Connecting, sending or waiting for the answer longer than this counts as a failure.
    static constexpr std::chrono::milliseconds kRequestTimeout{5000};

    EventPusher(PushUrl url, LogSink log);
    ~EventPusher();
    EventPusher(const EventPusher&) = delete;
    EventPusher& operator=(const EventPusher&) = delete;

    void start();
    // Drops what still waits and ends the thread.
    void stop();

    // The content's events, to the address's own channel.
    void offer(const ContentPtr& content);
    // The content's events, to the channel at target on the same server (one per game).
    void offer(const std::string& target, const ContentPtr& content);

    // Waits until nothing waits or is on its way; false when the limit passed first.
    bool waitUntilSent(std::chrono::milliseconds limit);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::web
