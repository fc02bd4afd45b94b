/*
 * Keeps the state every connection shares: the games by id, the wall's streams with a timer that
 * batches wall changes, connection and stream counts for each address prefix, the sessions waiting
 * for a request, and every tracked connection. The listener asks admit before it starts a session,
 * and admit may close an idle session or an old stream to make room. countIn and countOut keep the
 * prefix counts that admit, mayStream and closeStreamOfTheLargest read. closeAll empties every
 * registry when the server stops.
 */
#include "web/hub.h"

#include <algorithm>

#include "web/event_stream.h"
#include "web/http_session.h"
#include "web/server_limits.h"

namespace kelvo::web {

// The pointer is owned by games_ and dangles once removeGame erases that id.
GameChannel* Hub::game(std::string_view id) {
    const auto found = games_.find(id);
    return found == games_.end() ? nullptr : found->second.get();
}

GameChannel& Hub::addGame(const std::string& id) {
    // operator[] inserts an empty pointer for a new id; an existing id returns its channel without
    // setting its history again.
    auto& channel = games_[id];
    if (!channel) {
        channel = std::make_unique<GameChannel>();
        channel->keepHistoryOnDemand(historyBudget_);
        channel->setHistoryBytes(limits_.delayHistoryBytes);
    }
    return *channel;
}

void Hub::removeGame(std::string_view id) {
    const auto found = games_.find(id);
    if (found != games_.end()) {
        // Streams are closed while the channel still exists, before erase destroys it.
        found->second->closeStreams();
        games_.erase(found);
    }
    // Only an id that is on the wall raises a wall change, so wall streams hear of the removal.
    if (!wall_.entry(id)) return;
    wall_.removeEntry(id);
    wallEntryChanged(std::string(id));
}

void Hub::wallEntryChanged(const std::string& id) {
    // Repeated changes to one id collapse in the set and go out once.
    wallChanged_.insert(id);
    if (wallFlushArmed_) return;
    wallFlushArmed_ = true;
    // At once after a quiet while; else when kWallEventsEvery has passed since the last message.
    wallFlush_->expires_at(
        std::max(std::chrono::steady_clock::now(), wallSentAt_ + kWallEventsEvery));
    // The flag is cleared before sending, so a change made later arms a new wait; on cancel
    // nothing is sent and the ids stay queued.
    wallFlush_->async_wait([this](beast::error_code ec) {
        wallFlushArmed_ = false;
        if (!ec) sendWallEntries();
    });
}

void Hub::sendWallEntries() {
    wallSentAt_ = std::chrono::steady_clock::now();
    // The events text is built once and shared by every stream.
    const auto text = std::make_shared<const std::string>(wall_.eventsText(wallChanged_));
    for (const auto& [key, weak] : wallStreams_) {
        // Expired streams are skipped here; they leave the map only through removeStream or
        // closeAll.
        if (auto stream = weak.lock()) stream->pushGames(wallChanged_, text);
    }
    wallChanged_.clear();
}

void Hub::addStream(GameChannel* channel, const std::shared_ptr<EventStream>& stream) {
    if (channel)
        channel->addStream(stream);
    else
        wallStreams_.emplace(stream.get(), stream);
    ++streamCount_;
}

void Hub::removeStream(GameChannel* channel, const EventStream* stream) {
    // The count drops only when something was actually removed, so removing the same stream twice
    // cannot push streamCount_ below the real number.
    const bool removed = channel ? channel->removeStream(stream) : wallStreams_.erase(stream) != 0;
    if (removed) --streamCount_;
}

net::ip::address addressPrefix(const net::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return addressPrefix(net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()));
    if (address.is_v4()) return net::ip::make_address_v4(address.to_v4().to_uint() & 0xFFFFFF00u);
    net::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
    // Zeroes the last 8 bytes, keeping the /64.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return net::ip::make_address_v6(bytes);
}

// The last places are kept for clients whose prefix holds none yet.
std::size_t Hub::reserve() const {
    // With maxConnections 100 and reserveForNewAddresses 10, the reserve is min(10, 50) = 10.
    return std::min(limits_.reserveForNewAddresses, limits_.maxConnections / 2);
}

bool Hub::admit(const net::ip::address& address) {
    const auto found = byPrefix_.find(addressPrefix(address));
    const std::size_t mine = found == byPrefix_.end() ? 0 : found->second.connections;
    if (mine >= limits_.connectionsPerAddress) return false;
    // Continuing that example, a prefix that already holds a connection is admitted while fewer
    // than 90 are open, and a new prefix while fewer than 100 are.
    const std::size_t cap = mine == 0 ? limits_.maxConnections : limits_.maxConnections - reserve();
    // Past the cap, an idle session is closed first; only a new prefix may also take a stream from
    // the largest block.
    return connections_ < cap || closeOldestIdle() ||
           (mine == 0 && closeStreamOfTheLargest(address));
}

bool Hub::mayStream(const net::ip::address& address) const {
    const auto found = byPrefix_.find(addressPrefix(address));
    return found == byPrefix_.end() || found->second.streams < limits_.streamsPerAddress;
}

void Hub::holdStream(const net::ip::address& address, std::weak_ptr<EventStream> stream) {
    const auto found = byPrefix_.find(addressPrefix(address));
    // Only prefixes already counted by countIn keep streams.
    if (found == byPrefix_.end()) return;
    auto& streams = found->second.streamsOldestFirst;
    // Forget closed streams now and then, so the list stays as long as the open ones.
    if (streams.size() >= 2 * found->second.streams + 8)
        std::erase_if(streams, [](const auto& weak) { return weak.expired(); });
    streams.push_back(std::move(stream));
}

bool Hub::closeStreamOfTheLargest(const net::ip::address& address) {
    const auto mine = byPrefix_.find(addressPrefix(address));
    const std::size_t held = mine == byPrefix_.end() ? 0 : mine->second.streams;
    const auto largest = std::max_element(
        byPrefix_.begin(), byPrefix_.end(),
        [](const auto& a, const auto& b) { return a.second.streams < b.second.streams; });
    // With this prefix holding 2, a largest block of 3 is left alone and one of 4 loses its oldest
    // stream.
    if (largest == byPrefix_.end() || largest->second.streams <= held + 1) return false;
    auto& streams = largest->second.streamsOldestFirst;
    while (!streams.empty()) {
        const std::shared_ptr<EventStream> oldest = streams.front().lock();
        streams.pop_front();
        // Expired entries are dropped until a live stream is found.
        if (!oldest) continue;
        oldest->close();
        return true;
    }
    return false;
}

void Hub::countIn(const net::ip::address& address, bool stream) {
    ++connections_;
    Held& held = byPrefix_[addressPrefix(address)];
    ++held.connections;
    if (stream) {
        ++held.streams;
        ++streamsHeld_;
    }
}

void Hub::countOut(const net::ip::address& address, bool stream) {
    --connections_;
    if (stream) --streamsHeld_;
    const auto found = byPrefix_.find(addressPrefix(address));
    if (found == byPrefix_.end()) return;
    --found->second.connections;
    if (stream) --found->second.streams;
    // Erasing the entry also drops its list of streams.
    if (found->second.connections == 0) byPrefix_.erase(found);
}

std::uint64_t Hub::enterIdle(std::weak_ptr<HttpSession> session) {
    // Keys only grow, so idle_.begin() is always the oldest waiting session.
    const std::uint64_t key = nextIdleKey_++;
    idle_.emplace(key, std::move(session));
    return key;
}

void Hub::leaveIdle(std::uint64_t key) {
    idle_.erase(key);
}

bool Hub::closeOldestIdle() {
    while (!idle_.empty()) {
        const std::shared_ptr<HttpSession> oldest = idle_.begin()->second.lock();
        idle_.erase(idle_.begin());
        if (!oldest) continue;
        oldest->close();
        return true;
    }
    return false;
}

void Hub::track(std::weak_ptr<void> connection, std::function<void()> close) {
    // Forget closed connections now and then, so the list stays as long as the open ones.
    if (tracked_.size() >= pruneAt_) {
        std::erase_if(tracked_, [](const auto& entry) { return entry.first.expired(); });
        // For example, 64 entries of which 40 are alive leave 40 and set the next prune at 80.
        pruneAt_ = std::max<std::size_t>(64, 2 * tracked_.size());
    }
    tracked_.emplace_back(std::move(connection), std::move(close));
}

void Hub::closeAll() {
    // The loop runs over a local vector, so anything the close functions add to tracked_ cannot
    // invalidate it.
    const auto tracked = std::move(tracked_);
    tracked_.clear();
    for (const auto& [connection, close] : tracked) {
        if (!connection.expired()) close();
    }
    // A cancelled wait runs its handler with an error and sends nothing.
    wallFlush_->cancel();
    single_.clearStreams();
    for (auto& [id, channel] : games_) channel->clearStreams();
    wallStreams_.clear();
    streamCount_ = 0;
    idle_.clear();
}

}  // namespace kelvo::web
