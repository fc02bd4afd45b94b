#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "web/content.h"
#include "web/server_limits.h"
#include "web/web_server.h"

namespace kelvo::web {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

class EventStream;

// What every connection shares, on the server's thread only: the current content, the pushing
// clients and the count of open connections.
class Hub {
public:
    Hub(net::io_context& io, const ServerLimits& limits) : io_(io), limits_(limits) {}
    net::io_context& io() { return io_; }
    const ServerLimits& limits() const { return limits_; }
    const ContentPtr& content() const { return content_; }
    void setContent(ContentPtr content);
    void addStream(const std::shared_ptr<EventStream>& stream);
    void closeAll();
    std::atomic<std::size_t>& connections() { return connections_; }

    // Every connection registers here so that a stop can close it.
    void track(std::weak_ptr<void> connection, std::function<void()> close);

private:
    net::io_context& io_;
    ServerLimits limits_;
    ContentPtr content_;
    std::vector<std::weak_ptr<EventStream>> streams_;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> tracked_;
    std::size_t pruneAt_ = 64;
    std::atomic<std::size_t> connections_{0};
};

// Counts one open connection for as long as it lives.
class ConnectionCount {
public:
    explicit ConnectionCount(std::atomic<std::size_t>& count) : count_(count) { ++count_; }
    ~ConnectionCount() { --count_; }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;

private:
    std::atomic<std::size_t>& count_;
};

// One connection answering requests, after Beast's asynchronous HTTP server example.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, Hub& hub);
    void run();
    void close();

private:
    void doRead();
    void onRead(beast::error_code ec, std::size_t bytes);
    void answerParseError(beast::error_code ec);
    void answer(const http::request<http::empty_body>& request);
    void answerResource(const http::request<http::empty_body>& request, const Resource& resource);
    void answerStatus(http::status status, bool keepAlive, std::string_view text = {},
                      std::string_view type = "text/plain; charset=utf-8");
    void answerStreamHead(const http::request<http::empty_body>& request);
    void answerPlayer(const http::request<http::empty_body>& request);
    void startEventStream(const http::request<http::empty_body>& request);
    template <class Body>
    void send(http::response<Body>&& response);
    void onWrite(bool close, beast::error_code ec, std::size_t bytes);

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::shared_ptr<void> response_;
    ContentPtr answering_;  // keeps the bodies being written alive
    Resource player_;       // the player document being written
    Hub& hub_;
    ConnectionCount count_;
};

// One Server-Sent Events client: it holds at most the newest snapshot it has not taken yet.
// The whole game in each message, or the live page's small messages.
enum class EventKind { kGame, kView };

class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    EventStream(beast::tcp_stream&& stream, Hub& hub, std::string lastEventId,
                EventKind kind = EventKind::kGame);
    void run();
    void push(ContentPtr content);
    void close();

private:
    void writeNext();
    void write(std::string_view text);
    void onWrite(beast::error_code ec);
    void watchForClose();
    void armHeartbeat();

    beast::tcp_stream stream_;
    Hub& hub_;
    std::string lastEventId_;
    EventKind kind_;
    std::string header_;
    ContentPtr writing_;
    ContentPtr pending_;
    bool busy_ = false;
    bool heartbeatDue_ = false;
    bool closed_ = false;
    net::steady_timer heartbeat_;
    ConnectionCount count_;
};

// Accepts connections, refusing politely beyond the cap.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    Listener(Hub& hub, tcp::acceptor&& acceptor);
    void run();
    void close();

private:
    void doAccept();
    void onAccept(beast::error_code ec, tcp::socket socket);
    static void refuse(tcp::socket& socket);

    Hub& hub_;
    tcp::acceptor acceptor_;
    net::steady_timer retry_;
};

}  // namespace kelvo::web
