/*
 * Declares the accepting loop, which owns the acceptor and a retry timer and reaches the hub to
 * admit connections; run starts it and close ends it.
 */
#pragma once

#include <boost/asio/steady_timer.hpp>
#include <memory>

#include "web/asio_names.h"
#include "web/hub.h"

namespace kelvo::web {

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
