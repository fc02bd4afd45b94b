/*
 * Sends queued push messages to one push service over a single HTTPS connection, one message at a
 * time. next() takes a delivery from the service's waiting queue. It reuses an open stream, or
 * goes through resolve, connect, TLS handshake and then send. onAnswer() or lost() hands the
 * result to the loop and calls next() again. Every asynchronous step captures shared_from_this(),
 * so the connection stays alive while an operation is pending. An empty queue closes the stream
 * and reports connectionEnded to the loop.
 */
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "push/sender_parts.h"

namespace kelvo::push {

namespace {

// Body limit of each response parser. A larger answer makes the read fail, and the read error goes
// to lost().
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

// True when the host is written as an IP address. onAddresses() uses this to choose between
// checking the certificate's IP address and checking a host name with SNI.
bool isAddressText(const std::string& host) {
    boost::system::error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

void Connection::next() {
    if (service_.waiting.empty()) {
        close();
        loop_.connectionEnded(service_);
        return;
    }
    // delivery_ is overwritten here, so every path that finishes a message resets it before
    // calling next().
    delivery_ = std::move(service_.waiting.front());
    service_.waiting.pop_front();
    // A stream that has already been handshaken is reused for the next message, with no new
    // resolve or handshake.
    if (connected_) {
        send();
    } else {
        connect();
    }
}

void Connection::connect() {
    // Addresses are reused only after a successful lookup younger than kKeepResolved. A failed
    // lookup sets resolved to false, so the next message looks the name up again.
    const bool fresh =
        service_.resolved && SteadyClock::now() - service_.resolvedAt < kKeepResolved;
    if (fresh) {
        onAddresses();
    } else {
        resolve();
    }
}

void Connection::resolve() {
    resolver_.emplace(loop_.io());
    resolver_->async_resolve(
        service_.where.host, service_.where.port,
        [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type found) {
            Service& service = self->service_;
            // The old addresses are dropped before the new ones are filled in, so a failed or
            // fully refused lookup leaves none.
            service.addresses.clear();
            service.resolved = !ec;
            service.resolvedAt = SteadyClock::now();
            if (!ec) {
                // Checked after the name is resolved, so that no name can lead inside.
                for (const auto& entry : found)
                    if (addressAllowed(entry.endpoint().address(), self->loop_.rule()))
                        service.addresses.push_back(entry.endpoint());
            }
            self->onAddresses();
        });
}

void Connection::onAddresses() {
    // A delivery whose service has no allowed address is finished as failed without any connection
    // attempt.
    if (service_.addresses.empty()) {
        // No address, or only addresses inside: nothing is tried there.
        loop_.finish(*delivery_, Outcome::kFailed);
        delivery_.reset();
        return next();
    }
    // Every connection attempt gets a new TLS stream, because close() resets the old one.
    stream_.emplace(loop_.io(), loop_.tls());
    SSL* tls = stream_->native_handle();
    const std::string& host = service_.where.host;
    if (isAddressText(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls), host.c_str());
    } else {
        SSL_set_tlsext_host_name(tls, host.c_str());
        SSL_set1_host(tls, host.c_str());
    }
    // async_connect tries the allowed addresses in order, all under this one deadline.
    beast::get_lowest_layer(*stream_).expires_after(kTimeout);
    beast::get_lowest_layer(*stream_).async_connect(
        service_.addresses,
        [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->lost(false);
            self->handshake();
        });
}

void Connection::handshake() {
    stream_->async_handshake(ssl::stream_base::client,
                             [self = shared_from_this()](beast::error_code ec) {
                                 if (ec) return self->lost(false);
                                 // The count of answers restarts on each new connection. lost()
                                 // uses it to tell a stale kept-alive connection from a fresh one
                                 // that failed.
                                 self->connected_ = true;
                                 self->answeredHere_ = 0;
                                 self->send();
                             });
}

void Connection::send() {
    std::optional<http::request<http::string_body>> request =
        loop_.requestFor(*delivery_, service_);
    if (!request) {
        loop_.finish(*delivery_, Outcome::kFailed);
        delivery_.reset();
        return next();
    }
    // The request is kept in a member because async_write needs it alive until the write
    // completes.
    request_ = std::move(*request);
    // This deadline is not renewed before the read, so it covers writing the request and reading
    // its answer together.
    beast::get_lowest_layer(*stream_).expires_after(kTimeout);
    http::async_write(*stream_, request_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          if (ec) return self->lost(self->answeredHere_ > 0);
                          // A new parser is used for every answer. buffer_ is kept across answers
                          // because it may already hold bytes that come after this response;
                          // close() clears it.
                          self->parser_.emplace();
                          self->parser_->body_limit(kMaxAnswerBytes);
                          http::async_read(*self->stream_, self->buffer_, *self->parser_,
                                           [self](beast::error_code error, std::size_t) {
                                               if (error)
                                                   return self->lost(self->answeredHere_ > 0);
                                               self->onAnswer();
                                           });
                      });
}

void Connection::onAnswer() {
    ++answeredHere_;
    const auto& response = parser_->get();
    const unsigned status = response.result_int();
    long retryAfter = 0;
    // Only Retry-After given in seconds with at most five digits is used. For example, "120"
    // becomes 120 seconds, while a date or "999999" becomes 0.
    if (const auto field = response.find(http::field::retry_after); field != response.end()) {
        const std::string value(field->value());
        if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
            value.size() < 6)
            retryAfter = std::stol(value);
    }
    // Closing before next() makes the following message open a new connection.
    if (!response.keep_alive()) close();
    loop_.answered(std::move(*delivery_), service_, status, std::chrono::seconds(retryAfter));
    delivery_.reset();
    next();
}

// A kept-alive connection the service closed while it was idle is no failure: the message goes
// once more on a new connection.
void Connection::lost(bool answeredBefore) {
    // When the message is retried, connect() starts the new connection with answeredHere_ at 0. A
    // second failure is therefore reported with status 0 instead of being retried again.
    close();
    if (answeredBefore) return connect();
    loop_.answered(std::move(*delivery_), service_, 0, std::chrono::seconds(0));
    delivery_.reset();
    next();
}

// Errors from shutdown are ignored. The function can be called when no stream exists, and it
// always leaves the connection marked as not connected.
void Connection::close() {
    if (stream_) {
        beast::error_code ignored;
        beast::get_lowest_layer(*stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(*stream_).close();
    }
    stream_.reset();
    buffer_.clear();
    connected_ = false;
}

}  // namespace kelvo::push
