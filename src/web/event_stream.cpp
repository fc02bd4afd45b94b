#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kHeartbeat = ": heartbeat\n\n";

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

}  // namespace

EventStream::EventStream(beast::tcp_stream&& stream, Hub& hub, std::string lastEventId,
                         EventKind kind)
    : stream_(std::move(stream)),
      hub_(hub),
      lastEventId_(std::move(lastEventId)),
      kind_(kind),
      heartbeat_(stream_.get_executor()),
      count_(hub.connections()) {}

void EventStream::run() {
    std::weak_ptr<EventStream> weak = shared_from_this();
    hub_.track(weak, [weak] {
        if (auto self = weak.lock()) self->close();
    });
    hub_.addStream(shared_from_this());
    beast::error_code ignored;
    stream_.socket().set_option(net::socket_base::send_buffer_size(kStreamSendBuffer), ignored);
    header_ = streamHeader();
    busy_ = true;
    write(header_);
    // A reconnecting page that already shows this snapshot gets only what comes after it.
    const ContentPtr& current = hub_.content();
    if (current->sequence != 0 && lastEventId_ != std::to_string(current->sequence))
        pending_ = current;
    watchForClose();
    armHeartbeat();
}

void EventStream::push(ContentPtr content) {
    net::post(stream_.get_executor(), [self = shared_from_this(), content = std::move(content)] {
        if (self->closed_) return;
        // Only the newest snapshot waits: a slow client never holds more than one.
        self->pending_ = content;
        if (!self->busy_) self->writeNext();
    });
}

void EventStream::writeNext() {
    if (closed_) return;
    if (pending_) {
        writing_ = std::move(pending_);
        pending_.reset();
        busy_ = true;
        write(kind_ == EventKind::kView ? writing_->viewEvent : writing_->event);
    } else if (heartbeatDue_) {
        heartbeatDue_ = false;
        busy_ = true;
        write(kHeartbeat);
    }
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
    pending_.reset();
    heartbeat_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

}  // namespace kelvo::web
