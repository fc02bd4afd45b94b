#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "push/alerts.h"
#include "push/endpoint_rules.h"
#include "push/subscription.h"

namespace kelvo::push {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// One alert on its way to every subscription that asked for it.
struct Round {
    Alert alert;
    std::string game;
    std::string tag;
    std::string topic;
    SteadyClock::time_point deadline;  // its TTL: no retry after this
    std::size_t sent = 0;
    std::size_t failed = 0;
    std::size_t removed = 0;
    std::size_t pending = 0;
};

// One message to one subscription.
struct Delivery {
    std::shared_ptr<Round> round;
    Subscription subscription;
    std::string target;  // the endpoint's path
    int attempts = 0;
};

enum class Outcome { kSent, kFailed, kRemoved };

// One push service (one origin): the messages waiting for it and its connections.
struct Service {
    Endpoint where;
    std::deque<Delivery> waiting;
    std::size_t connections = 0;
    // The addresses it resolved to, those allowed only, kept a little while.
    std::vector<tcp::endpoint> addresses;
    SteadyClock::time_point resolvedAt;
    bool resolved = false;
    std::string authorization;  // the VAPID header, signed again before it expires
    std::int64_t authorizationExpires = 0;
};

// What a connection asks of the sender, on the sender's thread.
class SenderLoop {
public:
    virtual ~SenderLoop() = default;
    virtual net::io_context& io() = 0;
    virtual ssl::context& tls() = 0;
    virtual AddressRule rule() const = 0;
    // The request for the delivery, encrypted and signed; nothing when it cannot be made.
    virtual std::optional<http::request<http::string_body>> requestFor(Delivery& delivery,
                                                                       Service& service) = 0;
    // The service answered status (0: no answer); the delivery is done, or tried again later.
    virtual void answered(Delivery delivery, Service& service, unsigned status,
                          std::chrono::seconds retryAfter) = 0;
    virtual void finish(Delivery& delivery, Outcome outcome) = 0;
    virtual void connectionEnded(Service& service) = 0;
};

// One kept-alive HTTPS connection to a push service: it sends the service's waiting messages one
// after the other and ends when none waits.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    static constexpr std::chrono::seconds kTimeout{10};
    static constexpr std::chrono::seconds kKeepResolved{60};

    Connection(SenderLoop& loop, Service& service) : loop_(loop), service_(service) {}
    void run() { next(); }

private:
    void next();
    void connect();
    void resolve();
    void onAddresses();
    void handshake();
    void send();
    void onAnswer();
    void lost(bool answeredBefore);
    void close();

    SenderLoop& loop_;
    Service& service_;
    std::optional<beast::ssl_stream<beast::tcp_stream>> stream_;
    std::optional<tcp::resolver> resolver_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    std::optional<http::response_parser<http::string_body>> parser_;
    std::optional<Delivery> delivery_;
    bool connected_ = false;
    std::size_t answeredHere_ = 0;
};

}  // namespace kelvo::push
