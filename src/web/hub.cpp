#include "web/server_parts.h"

namespace kelvo::web {

void Hub::setContent(ContentPtr content) {
    content_ = std::move(content);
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
