/*
 * Pushes each offered content's events to an HTTP publisher such as nchan, one POST at a time,
 * from its own thread. offer() posts the content to that thread, where add() queues the new
 * moments and then the view event for a channel, and pump() takes one message. connect(), send()
 * and answered() then carry it over a kept-alive connection. A failure hands the message back to
 * the queue and waits with a doubling delay before pumping again. offered, added and busy let
 * waitUntilSent() on another thread see whether anything is still pending.
 */
#include "web/event_pusher.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <optional>
#include <thread>

namespace kelvo::web {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

constexpr int kHttp11 = 11;
constexpr unsigned kSuccessClass = 2;

std::string hostHeader(const PushUrl& url) {
    // An IPv6 host is bracketed and port 80 is left out: host "::1" with port 8080 gives
    // "[::1]:8080".
    std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
    return url.port == "80" ? host : host + ":" + url.port;
}

}  // namespace

// Everything below runs on the pusher's thread, except offer() and waitUntilSent().
struct EventPusher::Impl {
    PushUrl url;
    LogSink log;

    net::io_context io{1};
    // The work guard keeps io.run() from returning while the queue is idle. Without it the thread
    // would end before the first offer arrives.
    net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
    std::thread thread;
    tcp::resolver resolver{io};
    beast::tcp_stream stream{io};
    net::steady_timer retry{io};
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::response<http::string_body> response;

    PushQueue queue;
    // Per channel, the snapshot whose moments have been queued.
    std::map<std::string, std::uint64_t, std::less<>> momentsPushed;
    std::optional<PushMessage> inFlight;
    bool connected = false;
    bool retryArmed = false;
    bool away = false;  // the publisher failed and has not answered since
    // Counts answers on the current connection, so a failure can tell a reused connection from a
    // fresh one.
    std::size_t answeredOnConnection = 0;
    std::chrono::milliseconds nextRetry = kFirstRetry;

    // Whether anything waits or is on its way, for waitUntilSent() on another thread.
    std::atomic<std::size_t> offered{0};
    std::atomic<std::size_t> added{0};
    std::atomic<bool> busy{false};

    Impl(PushUrl u, LogSink l) : url(std::move(u)), log(std::move(l)) {}

    void add(const std::string& target, const ContentPtr& content) {
        // Every moment in order, then the view: a slow publisher may miss views, never a moment.
        std::uint64_t& momentsAfter = momentsPushed[target];
        queue.add(target, momentEvents(*content, momentsAfter));
        momentsAfter = std::max(momentsAfter, content->sequence);
        queue.add(target, streamEvents(*content));
        pump();
        // added is raised only after pump has set busy. waitUntilSent therefore never sees added
        // equal offered while a new message is not yet marked busy.
        ++added;
    }

    void pump() {
        // Only one message is in flight. While a retry wait is armed, nothing is taken from the
        // queue.
        if (!inFlight && !retryArmed) {
            inFlight = queue.take();
            if (inFlight && connected) send();
            if (inFlight && !connected) connect();
        }
        busy = inFlight || !queue.empty();
    }

    void connect() {
        resolver.async_resolve(
            url.host, url.port, [this](beast::error_code ec, tcp::resolver::results_type found) {
                if (ec) return fail("cannot find " + url.host);
                // The timeout covers the connect. It is set again for each request in send().
                stream.expires_after(kRequestTimeout);
                stream.async_connect(found, [this](beast::error_code error, const tcp::endpoint&) {
                    if (error) return fail(error.message());
                    connected = true;
                    answeredOnConnection = 0;
                    send();
                });
            });
    }

    void send() {
        const StreamEvent& event = inFlight->event;
        // The message is reset for each send so no header or body of the previous message stays.
        // prepare_payload then sets its length.
        request = {};
        request.method(http::verb::post);
        request.target(inFlight->target);
        request.version(kHttp11);
        request.set(http::field::host, hostHeader(url));
        request.set(http::field::content_type, "application/json");
        // nchan names the event with it on its EventSource subscribers.
        request.set("X-EventSource-Event", event.name);
        request.keep_alive(true);
        request.body() = event.data;
        request.prepare_payload();
        stream.expires_after(kRequestTimeout);
        http::async_write(stream, request, [this](beast::error_code ec, std::size_t) {
            if (ec) return failOnConnection(ec);
            response = {};
            http::async_read(stream, buffer, response,
                             [this](beast::error_code error, std::size_t) {
                                 if (error) return failOnConnection(error);
                                 answered();
                             });
        });
    }

    void answered() {
        ++answeredOnConnection;
        // The connection is closed when the publisher will not keep it. A non-2xx status is then
        // handled as a failure, and the message is kept for a retry.
        if (!response.keep_alive()) closeConnection();
        const unsigned status = response.result_int();
        if (status / 100 != kSuccessClass) return fail("answered " + std::to_string(status));
        inFlight.reset();
        // A success resets the wait, so the next failure starts again from kFirstRetry.
        nextRetry = kFirstRetry;
        if (away) {
            away = false;
            log("pushing to " + url.text + " again");
        }
        pump();
    }

    void failOnConnection(beast::error_code ec) {
        const bool reused = answeredOnConnection > 0;
        closeConnection();
        // A kept-alive connection the server closed while it was idle: once more on a new one.
        if (reused) return connect();
        fail(ec.message());
    }

    void fail(const std::string& reason) {
        closeConnection();
        // The message goes back to the queue so it is sent again after the wait rather than lost.
        queue.giveBack(std::move(*inFlight));
        inFlight.reset();
        // Logs once when the publisher goes away and once when it answers again, not on every
        // retry.
        if (!away) {
            away = true;
            log("cannot push to " + url.text + ": " + reason + "; retrying");
        }
        retryArmed = true;
        retry.expires_after(nextRetry);
        // Each failure doubles the next wait up to kLongestRetry.
        nextRetry = std::min(nextRetry * 2, kLongestRetry);
        retry.async_wait([this](beast::error_code ec) {
            retryArmed = false;
            // The wait is cancelled with an error when the io_context stops. It then pumps
            // nothing.
            if (!ec) pump();
        });
    }

    void closeConnection() {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream.close();
        // Clearing the buffer keeps bytes read on the old connection out of the next response.
        buffer.clear();
        connected = false;
    }
};

EventPusher::EventPusher(PushUrl url, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(url), std::move(log))) {}

EventPusher::~EventPusher() {
    // Joins the thread before impl_ is freed, so no handler runs on a freed Impl.
    stop();
}

void EventPusher::start() {
    // Starting twice does nothing.
    if (impl_->thread.joinable()) return;
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

void EventPusher::stop() {
    if (!impl_->thread.joinable()) return;
    // Stops run() without waiting for the queue to empty. Call waitUntilSent first to let pending
    // messages go out.
    impl_->io.stop();
    impl_->thread.join();
}

void EventPusher::offer(const ContentPtr& content) {
    offer(impl_->url.target, content);
}

void EventPusher::offer(const std::string& target, const ContentPtr& content) {
    if (!content) return;
    // offered is raised before the post, so waitUntilSent sees the content as pending at once.
    ++impl_->offered;
    // The events are copied out on the pusher's thread, not the caller's.
    net::post(impl_->io, [impl = impl_.get(), target, content] { impl->add(target, content); });
}

bool EventPusher::waitUntilSent(std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kLookEvery{5};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every kLookEvery until every offer has been added and nothing waits or is in flight.
    // It returns false at the deadline: a 100 ms limit allows about 20 looks.
    while (impl_->added != impl_->offered || impl_->busy) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLookEvery);
    }
    return true;
}

}  // namespace kelvo::web
