#include <algorithm>

#include "feeds/game_list.h"
#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

ContentPtr GameChannel::contentAt(std::chrono::seconds delay) {
    if (delay.count() > 0 && onDemand_) {
        keepingHistory_ = true;
        lastDelayedAt_ = std::chrono::steady_clock::now();
    }
    if (delay.count() == 0 || history_.empty()) return content_;
    const auto then = std::chrono::steady_clock::now() - delay;
    const Kept* shown = &history_.front();
    for (const Kept& kept : history_) {
        if (kept.at > then) break;
        shown = &kept;
    }
    const auto isShown = [shown](const ContentPtr& content) {
        return content->snapshot == shown->snapshot && content->moments == shown->moments;
    };
    if (isShown(content_) || !renderer_) return content_;
    for (const ContentPtr& content : rendered_)
        if (isShown(content)) return content;
    rendered_.push_back(renderer_(shown->snapshot, shown->moments));
    if (rendered_.size() > kDelayedContentsKept) rendered_.pop_front();
    return rendered_.back();
}

void GameChannel::setContent(ContentPtr content) {
    // One snapshot rendered twice, as when two loads land close together, is sent once.
    const bool sameEvent = content_ && content && content_->sequence == content->sequence &&
                           content_->event == content->event &&
                           content_->viewEvent == content->viewEvent;
    content_ = std::move(content);
    const auto now = std::chrono::steady_clock::now();
    const bool sameGame = !history_.empty() && history_.back().snapshot == content_->snapshot &&
                          history_.back().moments == content_->moments;
    if (onDemand_ && keepingHistory_ && now - lastDelayedAt_ > kMaxDelay) keepingHistory_ = false;
    if (!keepingHistory_ && !sameGame) history_.clear();
    if (!sameGame) history_.push_back({now, content_->snapshot, content_->moments});
    // Keep one snapshot older than the window: it is what was current at its start.
    while (history_.size() > kDelayHistory ||
           (history_.size() > 1 && history_[1].at <= now - kMaxDelay))
        history_.pop_front();
    if (sameEvent) return;
    for (const auto& [key, weak] : streams_) {
        if (auto stream = weak.lock()) stream->push(content_);
    }
}

void GameChannel::addStream(const std::shared_ptr<EventStream>& stream) {
    streams_.emplace(stream.get(), stream);
}

bool GameChannel::removeStream(const EventStream* stream) {
    return streams_.erase(stream) != 0;
}

std::size_t GameChannel::clearStreams() {
    const std::size_t count = streams_.size();
    streams_.clear();
    return count;
}

void GameChannel::closeStreams() {
    std::vector<std::shared_ptr<EventStream>> open;
    for (const auto& [key, weak] : streams_) {
        if (auto stream = weak.lock()) open.push_back(std::move(stream));
    }
    for (const auto& stream : open) stream->close();
}

ContentPtr Wall::content() {
    if (content_) return content_;
    auto content = std::make_shared<Content>(*page_);
    content->sequence = sequence_;
    content->etag.assign(1, '"').append("w").append(std::to_string(sequence_)).append(1, '"');
    std::vector<std::string> entries;
    entries.reserve(ids_.size());
    for (const std::string& id : ids_) entries.push_back(entries_.find(id)->second.json);
    content->routes[std::string(kGamesRoute)] = jsonResource(gameListJson(sequence_, entries));
    content_ = std::move(content);
    return content_;
}

bool Wall::setEntry(const std::string& id, std::string json) {
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        found = entries_.emplace(id, Entry{}).first;
        ids_.push_back(id);
    } else if (found->second.json == json) {
        return false;
    }
    found->second = Entry{std::move(json), ++sequence_};
    content_.reset();
    return true;
}

void Wall::removeEntry(std::string_view id) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    entries_.erase(found);
    ids_.erase(std::find(ids_.begin(), ids_.end(), id));
    ++sequence_;
    content_.reset();
}

const Wall::Entry* Wall::entry(std::string_view id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

GameChannel* Hub::game(std::string_view id) {
    const auto found = games_.find(id);
    return found == games_.end() ? nullptr : found->second.get();
}

GameChannel& Hub::addGame(const std::string& id) {
    auto& channel = games_[id];
    if (!channel) {
        channel = std::make_unique<GameChannel>();
        channel->keepHistoryOnDemand();
    }
    return *channel;
}

void Hub::removeGame(std::string_view id) {
    const auto found = games_.find(id);
    if (found != games_.end()) {
        found->second->closeStreams();
        games_.erase(found);
    }
    if (!wall_.entry(id)) return;
    wall_.removeEntry(id);
    wallEntryChanged(std::string(id));
}

void Hub::wallEntryChanged(const std::string& id) {
    for (const auto& [key, weak] : wallStreams_) {
        if (auto stream = weak.lock()) stream->pushGame(id);
    }
}

void Hub::addStream(GameChannel* channel, const std::shared_ptr<EventStream>& stream) {
    if (channel)
        channel->addStream(stream);
    else
        wallStreams_.emplace(stream.get(), stream);
    ++streamCount_;
}

void Hub::removeStream(GameChannel* channel, const EventStream* stream) {
    const bool removed = channel ? channel->removeStream(stream) : wallStreams_.erase(stream) != 0;
    if (removed) --streamCount_;
}

net::ip::address addressPrefix(const net::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return addressPrefix(net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()));
    if (address.is_v4()) return net::ip::make_address_v4(address.to_v4().to_uint() & 0xFFFFFF00u);
    net::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return net::ip::make_address_v6(bytes);
}

// The last places are kept for clients whose prefix holds none yet.
std::size_t Hub::reserve() const {
    return std::min(limits_.reserveForNewAddresses, limits_.maxConnections / 2);
}

bool Hub::admit(const net::ip::address& address) {
    const auto found = byPrefix_.find(addressPrefix(address));
    const std::size_t mine = found == byPrefix_.end() ? 0 : found->second.connections;
    if (mine >= limits_.connectionsPerAddress) return false;
    const std::size_t cap = mine == 0 ? limits_.maxConnections : limits_.maxConnections - reserve();
    return connections_ < cap || closeOldestIdle() ||
           (mine == 0 && closeStreamOfTheLargest(address));
}

bool Hub::mayStream(const net::ip::address& address) const {
    const auto found = byPrefix_.find(addressPrefix(address));
    return found == byPrefix_.end() || found->second.streams < limits_.streamsPerAddress;
}

void Hub::holdStream(const net::ip::address& address, std::weak_ptr<EventStream> stream) {
    const auto found = byPrefix_.find(addressPrefix(address));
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
    if (largest == byPrefix_.end() || largest->second.streams <= held + 1) return false;
    auto& streams = largest->second.streamsOldestFirst;
    while (!streams.empty()) {
        const std::shared_ptr<EventStream> oldest = streams.front().lock();
        streams.pop_front();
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
    if (found->second.connections == 0) byPrefix_.erase(found);
}

std::uint64_t Hub::enterIdle(std::weak_ptr<HttpSession> session) {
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
        pruneAt_ = std::max<std::size_t>(64, 2 * tracked_.size());
    }
    tracked_.emplace_back(std::move(connection), std::move(close));
}

void Hub::closeAll() {
    const auto tracked = std::move(tracked_);
    tracked_.clear();
    for (const auto& [connection, close] : tracked) {
        if (!connection.expired()) close();
    }
    single_.clearStreams();
    for (auto& [id, channel] : games_) channel->clearStreams();
    wallStreams_.clear();
    streamCount_ = 0;
    idle_.clear();
}

}  // namespace kelvo::web
