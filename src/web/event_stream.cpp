#include "web/event_stream.h"

#include <algorithm>

#include "web/server_limits.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kHeartbeat = ": heartbeat\n\n";
constexpr std::size_t kKeptWallText = 16 * 1024;

std::string streamHeader() {
    return "HTTP/1.1 200 OK\r\n"
           "Server: Kelvo\r\n"
           "Content-Type: text/event-stream\r\n"
           "Cache-Control: no-cache\r\n"
           "Connection: keep-alive\r\n"
           "Access-Control-Allow-Origin: *\r\n"
           "X-Accel-Buffering: no\r\n\r\n"
           "retry: " +
           std::to_string(kReconnectMilliseconds) + "\n\n";
}

// The sequence a reconnecting client names in Last-Event-ID, or fallback when it names none.
std::uint64_t lastSeenSequence(const std::string& lastEventId, std::uint64_t fallback) {
    if (lastEventId.empty() || lastEventId.size() > 19) return fallback;
    std::uint64_t sequence = 0;
    for (const char c : lastEventId) {
        if (c < '0' || c > '9') return fallback;
        sequence = sequence * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return sequence;
}

}  // namespace

EventStream::EventStream(beast::tcp_stream&& stream, Hub& hub, GameChannel* channel,
                         net::ip::address address, std::string lastEventId, EventKind kind,
                         std::chrono::seconds delay)
    : stream_(std::move(stream)),
      hub_(hub),
      channel_(channel),
      lastEventId_(std::move(lastEventId)),
      kind_(kind),
      delay_(delay),
      heartbeat_(stream_.get_executor()),
      count_(hub, address, true) {}

void EventStream::run() {
    std::weak_ptr<EventStream> weak = shared_from_this();
    hub_.track(weak, [weak] {
        if (auto self = weak.lock()) self->close();
    });
    hub_.addStream(channel_, shared_from_this());
    hub_.holdStream(count_.address(), weak);
    beast::error_code ignored;
    stream_.socket().set_option(net::socket_base::send_buffer_size(kStreamSendBuffer), ignored);
    header_ = streamHeader();
    busy_ = true;
    write(header_);
    watchForClose();
    armHeartbeat();
    if (channel_) {
        takeCurrent();
        return;
    }
    // A new wall client hears of every game, a reconnecting one of those changed since.
    const std::uint64_t seen = lastSeenSequence(lastEventId_, 0);
    for (const std::string& id : hub_.wall().ids()) {
        if (hub_.wall().entry(id)->changedAt > seen) changedGames_.insert(id);
    }
}

void EventStream::takeCurrent() {
    // A reconnecting page that already shows this snapshot gets only what comes after it, and the
    // moments it missed; a new one gets no moments from before it came.
    const ContentPtr current = channel_->contentAt(delay_);
    momentsSentTo_ = std::min(current->sequence, lastSeenSequence(lastEventId_, current->sequence));
    shown_ = current;
    if (current->sequence != 0 && lastEventId_ != std::to_string(current->sequence))
        pending_ = current;
    // A newer snapshot is already here and may never be pushed again: take it when its time comes.
    if (delay_.count() > 0 && current != channel_->content()) takeLater();
}

void EventStream::push(ContentPtr content) {
    net::post(stream_.get_executor(), [self = shared_from_this(), content = std::move(content)] {
        if (self->closed_) return;
        if (self->delay_.count() > 0)
            self->takeLater();
        else
            self->take(content);
    });
}

void EventStream::pushGames(const std::set<std::string, std::less<>>& ids,
                            const std::shared_ptr<const std::string>& text) {
    if (closed_) return;
    // A client that kept up takes the text made once for every such client.
    if (!busy_ && changedGames_.empty() && !heartbeatDue_) {
        sharedText_ = text;
        busy_ = true;
        write(*sharedText_);
        return;
    }
    changedGames_.insert(ids.begin(), ids.end());
    if (!busy_) writeNext();
}

void EventStream::take(ContentPtr content) {
    // The content it took at its start is announced after: it is not sent twice.
    if (content == shown_) return;
    shown_ = content;
    // Only the newest snapshot waits: a slow client never holds more than one.
    pending_ = std::move(content);
    if (!busy_) writeNext();
}

// The content is taken again when the time comes, so that waiting clients hold no contents.
void EventStream::takeLater() {
    if (waiting_ >= kDelayHistory) return;
    ++waiting_;
    auto timer = std::make_shared<net::steady_timer>(stream_.get_executor(), delay_);
    timer->async_wait([self = shared_from_this(), timer](beast::error_code ec) {
        --self->waiting_;
        if (ec || self->closed_) return;
        self->take(self->channel_->contentAt(self->delay_));
    });
}

void EventStream::writeNext() {
    if (closed_) return;
    if (pending_) {
        writing_ = std::move(pending_);
        pending_.reset();
        busy_ = true;
        writeContent();
    } else if (!changedGames_.empty()) {
        busy_ = true;
        writeGames();
    } else if (heartbeatDue_) {
        heartbeatDue_ = false;
        busy_ = true;
        write(kHeartbeat);
    }
}

// The snapshot as its event: the view made with it, or a document a worker renders.
void EventStream::writeContent() {
    document_.reset();
    if (!writing_->snapshot || (kind_ == EventKind::kView && !writing_->viewEvent.empty())) {
        writeEvent(nullptr);
        return;
    }
    const std::string_view route = kind_ == EventKind::kView ? kViewRoute : "/api/pages.json";
    hub_.pool().document(writing_, route, false, [self = shared_from_this()](ResourcePtr document) {
        if (self->closed_) return;
        self->writeEvent(document);
    });
}

// The snapshot, then the moments it and any skipped snapshot brought, oldest first.
void EventStream::writeEvent(const ResourcePtr& document) {
    buffers_.clear();
    if (document) {
        document_ = document;
        const std::string_view name = kind_ == EventKind::kView ? "view" : "game";
        eventHead_.assign("id: ").append(std::to_string(writing_->sequence));
        eventHead_.append("\nevent: ").append(name).append("\ndata: ");
        buffers_.emplace_back(eventHead_.data(), eventHead_.size());
        buffers_.emplace_back(document_->body.data(), document_->body.size());
        buffers_.emplace_back("\n\n", 2);
    } else if (writing_->snapshot) {
        buffers_.emplace_back(writing_->viewEvent.data(), writing_->viewEvent.size());
    }
    const MomentLog& log = *writing_->moments;
    for (std::size_t i = 0; i < log.moments.size(); ++i) {
        const std::uint64_t seq = log.moments[i].seq;
        if (seq > momentsSentTo_ && seq <= writing_->sequence)
            buffers_.emplace_back(log.events[i].data(), log.events[i].size());
    }
    momentsSentTo_ = std::max(momentsSentTo_, writing_->sequence);
    stream_.expires_after(hub_.limits().pushWriteTimeout);
    net::async_write(
        stream_, buffers_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

// Each changed game's entry as it is now: a slow client skips the entries it had no time for.
void EventStream::writeGames() {
    gamesText_ = hub_.wall().eventsText(changedGames_);
    changedGames_.clear();
    write(gamesText_);
}

void EventStream::write(std::string_view text) {
    stream_.expires_after(hub_.limits().pushWriteTimeout);
    net::async_write(
        stream_, net::buffer(text.data(), text.size()),
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

void EventStream::onWrite(beast::error_code ec) {
    busy_ = false;
    writing_.reset();
    document_.reset();
    sharedText_.reset();
    // A wall's first message names every game: no need to hold its room for good.
    if (gamesText_.capacity() > kKeptWallText) std::string().swap(gamesText_);
    if (ec) {
        close();
        return;
    }
    writeNext();
}

// The client says nothing after its request; readable now means it closed or misbehaves.
void EventStream::watchForClose() {
    stream_.socket().async_wait(
        tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (self->closed_) return;
            char scratch[512];
            beast::error_code readError;
            const std::size_t n =
                ec ? 0 : self->stream_.socket().read_some(net::buffer(scratch), readError);
            if (ec || readError || n == 0) {
                self->close();
                return;
            }
            self->watchForClose();
        });
}

void EventStream::armHeartbeat() {
    heartbeat_.expires_after(hub_.limits().heartbeatEvery);
    heartbeat_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->closed_) return;
        self->heartbeatDue_ = true;
        if (!self->busy_) self->writeNext();
        self->armHeartbeat();
    });
}

void EventStream::close() {
    if (closed_) return;
    closed_ = true;
    // Dropped now, not at the next snapshot: a finished game may never have one.
    hub_.removeStream(channel_, this);
    pending_.reset();
    heartbeat_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

}  // namespace kelvo::web
