/*
 * Accepts connections in a loop, each on its own strand. It asks the hub whether to take each one,
 * then either starts an HttpSession or writes a fixed 503 and closes the socket. When an accept
 * fails it waits kAcceptRetry before trying again, and close stops both the accept and that wait.
 */
#include "web/listener.h"

#include "web/http_session.h"
#include "web/server_limits.h"

namespace kelvo::web {

Listener::Listener(Hub& hub, tcp::acceptor&& acceptor)
    : hub_(hub), acceptor_(std::move(acceptor)), retry_(hub.io()) {}

void Listener::run() {
    doAccept();
}

void Listener::close() {
    beast::error_code ignored;
    acceptor_.close(ignored);
    // Cancelling the timer stops a pending retry from starting another accept.
    retry_.cancel();
}

void Listener::doAccept() {
    acceptor_.async_accept(net::make_strand(hub_.io()),
                           beast::bind_front_handler(&Listener::onAccept, shared_from_this()));
}

void Listener::onAccept(beast::error_code ec, tcp::socket socket) {
    // Closing the acceptor ends the loop; is_open also catches an accept that completed just
    // before close.
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
        // Out of descriptors or a connection reset before it was taken: try again shortly.
        retry_.expires_after(kAcceptRetry);
        retry_.async_wait([self = shared_from_this()](beast::error_code waitError) {
            if (!waitError) self->doAccept();
        });
        return;
    }
    beast::error_code addressError;
    const tcp::endpoint peer = socket.remote_endpoint(addressError);
    // A peer whose address cannot be read is refused as well.
    if (addressError || !hub_.admit(peer.address())) {
        refuse(socket);
    } else {
        std::make_shared<HttpSession>(std::move(socket), hub_, peer.address())->run();
    }
    doAccept();
}

// A fixed answer written without waiting: a client past the cap costs nothing after it.
void Listener::refuse(tcp::socket& socket) {
    // Content-Length 22 is the length of "Too many connections.\n" and must change with it.
    static constexpr std::string_view kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nServer: Kelvo\r\nRetry-After: 5\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 22\r\n"
        "Connection: close\r\n\r\nToo many connections.\n";
    beast::error_code ignored;
    socket.non_blocking(true, ignored);
    // One non-blocking write_some sends what the socket takes at once; errors are ignored.
    socket.write_some(net::buffer(kBusy.data(), kBusy.size()), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace kelvo::web
