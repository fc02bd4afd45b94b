#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/content.h"

namespace kelvo::web {

// Where events are pushed: a plain-HTTP address whose path names the channel, such as
// http://127.0.0.1:8081/pub/game. The publisher is meant to be on the same machine or network, so
// there is no TLS.
struct PushUrl {
    std::string host;
    std::string port;    // "80" when the address names none
    std::string target;  // the path and query, "/" at least
    std::string text;    // as given, for the log

    bool operator==(const PushUrl&) const = default;
};

// Empty when the text is not such an address.
std::optional<PushUrl> parsePushUrl(std::string_view text);

// One event on its way to one channel.
struct PushMessage {
    std::string target;
    StreamEvent event;
};

// The events waiting to be pushed, per channel. Of the events that only matter newest (each
// snapshot), one waits per channel; the others (each moment) wait in order, at most
// kMaxWaitingPerChannel, the oldest dropped first. A channel's other events go before its newest
// one, so the last message a channel holds is its newest snapshot, which a new subscriber gets.
// Channels take turns.
class PushQueue {
public:
    static constexpr std::size_t kMaxWaitingPerChannel = 100;

    void add(const std::string& target, std::vector<StreamEvent> events);
    // The next message to send, or nothing.
    std::optional<PushMessage> take();
    // A message that could not be sent goes back to the front of its channel, unless a newer
    // event of its kind already waits.
    void giveBack(PushMessage message);
    bool empty() const { return turns_.empty(); }

private:
    struct Channel {
        std::deque<StreamEvent> ordered;
        std::optional<StreamEvent> newest;
        bool empty() const { return ordered.empty() && !newest; }
    };
    Channel& channel(const std::string& target);

    std::map<std::string, Channel, std::less<>> channels_;
    std::deque<std::string> turns_;  // the channels with events waiting, in turn order
};

}  // namespace kelvo::web
