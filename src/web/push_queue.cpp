/*
 * Parses the plain-HTTP address events are pushed to, and queues stream events per channel until
 * they are sent. channels_ maps a target to its waiting events, and turns_ lists the targets with
 * events waiting in turn order. add fills a channel. take pops one event from the front channel
 * and moves that channel to the back. giveBack puts an unsent message back at the front.
 * channel(), take and giveBack keep turns_ naming each waiting channel once.
 */
#include "web/push_queue.h"

#include <algorithm>
#include <cctype>

namespace kelvo::web {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kDefaultPort = "80";
// Checking the length first keeps stoul to at most five digits.
constexpr std::size_t kLongestPort = 5;

bool isPort(std::string_view text) {
    // Accepts 1 to 65535; "08081" passes as 8081, while "0", "" and "123456" fail.
    return !text.empty() && text.size() <= kLongestPort &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; }) &&
           std::stoul(std::string(text)) <= 65535 && std::stoul(std::string(text)) > 0;
}

bool isHost(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        // ':' is allowed so that the inside of "[v6]" passes; a bare IPv6 address is refused in
        // splitAuthority.
        return std::isalnum(c) != 0 || c == '.' || c == '-' || c == ':';
    });
}

// "host", "host:port", "[v6]" or "[v6]:port" into host and port; false when malformed.
bool splitAuthority(std::string_view authority, PushUrl& url) {
    std::string_view host = authority;
    std::string_view port = kDefaultPort;
    // "[::1]:8081" gives host "::1" and port "8081", and "[::1]" keeps port "80". "[::1]x" fails
    // because what follows ']' must start with ':'.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return false;
            port = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return false;  // a bare IPv6 address
    }
    if (!isHost(host) || !isPort(port)) return false;
    url.host = std::string(host);
    url.port = std::string(port);
    return true;
}

bool isTarget(std::string_view target) {
    return std::all_of(target.begin(), target.end(),
                       [](unsigned char c) { return c > ' ' && c < 0x7f && c != '#'; });
}

}  // namespace

std::optional<PushUrl> parsePushUrl(std::string_view text) {
    if (!text.starts_with(kScheme)) return std::nullopt;
    const std::string_view rest = text.substr(kScheme.size());
    // With no slash, substr(0, npos) takes the whole rest as the authority, and the target becomes
    // "/".
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    PushUrl url;
    url.text = std::string(text);
    // Any '@' is refused, so user info never reaches the host.
    if (authority.find('@') != std::string_view::npos || !splitAuthority(authority, url))
        return std::nullopt;
    url.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!isTarget(url.target)) return std::nullopt;
    return url;
}

// A new target joins the back of turns_, so it waits for the channels already there.
PushQueue::Channel& PushQueue::channel(const std::string& target) {
    if (!channels_.contains(target)) turns_.push_back(target);
    return channels_[target];
}

void PushQueue::add(const std::string& target, std::vector<StreamEvent> events) {
    // An empty batch returns before channel(), which would otherwise add a turn for a channel
    // holding nothing.
    if (events.empty()) return;
    Channel& into = channel(target);
    for (StreamEvent& event : events) {
        // Only the latest newest-only event is kept, and the previous one is replaced. Ordered
        // events are capped: the 101st drops the oldest.
        if (event.newestOnly) {
            into.newest = std::move(event);
            continue;
        }
        into.ordered.push_back(std::move(event));
        if (into.ordered.size() > kMaxWaitingPerChannel) into.ordered.pop_front();
    }
}

// Relies on every target in turns_ having a non-empty channel in channels_. Ordered events go
// first, so the newest event leaves last.
std::optional<PushMessage> PushQueue::take() {
    if (turns_.empty()) return std::nullopt;
    const std::string target = std::move(turns_.front());
    turns_.pop_front();
    const auto found = channels_.find(target);
    Channel& from = found->second;
    PushMessage message{target, {}};
    if (!from.ordered.empty()) {
        message.event = std::move(from.ordered.front());
        from.ordered.pop_front();
    } else {
        message.event = std::move(*from.newest);
        from.newest.reset();
    }
    if (from.empty()) {
        channels_.erase(found);
    } else {
        // A channel still holding events goes to the back: channels A and B with two events each
        // give A, B, A, B.
        turns_.push_back(target);
    }
    return message;
}

void PushQueue::giveBack(PushMessage message) {
    Channel& into = channels_[message.target];
    if (message.event.newestOnly) {
        // A newer newest-only event that is already waiting wins over the returned one.
        if (!into.newest) into.newest = std::move(message.event);
    } else if (into.ordered.size() < kMaxWaitingPerChannel) {
        // When the channel is full, the message given back is its oldest, the one to drop.
        into.ordered.push_front(std::move(message.event));
    }
    // When nothing was kept and nothing waited, the entry that operator[] made is removed again.
    if (into.empty()) {
        channels_.erase(message.target);
        return;
    }
    // Its turn comes first again.
    std::erase(turns_, message.target);
    // The target is erased first so it appears once, then put first so the next take serves it.
    turns_.push_front(message.target);
}

}  // namespace kelvo::web
