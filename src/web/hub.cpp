#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

ContentPtr Hub::contentAt(std::chrono::seconds delay) {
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

void Hub::setContent(ContentPtr content) {
    content_ = std::move(content);
    const auto now = std::chrono::steady_clock::now();
    const bool sameGame = !history_.empty() && history_.back().snapshot == content_->snapshot &&
                          history_.back().moments == content_->moments;
    if (!sameGame) history_.push_back({now, content_->snapshot, content_->moments});
    // Keep one snapshot older than the window: it is what was current at its start.
    while (history_.size() > kDelayHistory ||
           (history_.size() > 1 && history_[1].at <= now - kMaxDelay))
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
