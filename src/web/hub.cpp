#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

ContentPtr Hub::contentAt(std::chrono::seconds delay) const {
    if (delay.count() == 0 || history_.empty()) return content_;
    const auto then = std::chrono::steady_clock::now() - delay;
    auto shown = history_.front().second;
    for (const auto& [at, content] : history_) {
        if (at > then) break;
        shown = content;
    }
    return shown;
}

void Hub::setContent(ContentPtr content) {
    content_ = std::move(content);
    const auto now = std::chrono::steady_clock::now();
    history_.emplace_back(now, content_);
    // Keep one content older than the window: it is what was current at its start.
    while (history_.size() > kDelayHistory ||
           (history_.size() > 1 && history_[1].first <= now - kMaxDelay))
        history_.pop_front();
    std::erase_if(streams_, [](const std::weak_ptr<EventStream>& weak) { return weak.expired(); });
    for (const std::weak_ptr<EventStream>& weak : streams_) {
        if (auto stream = weak.lock()) stream->push(content_);
    }
}

void Hub::addStream(const std::shared_ptr<EventStream>& stream) {
    streams_.push_back(stream);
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
    streams_.clear();
}

}  // namespace kelvo::web
