#pragma once

#include "web/asio_names.h"
#include "web/hub.h"

namespace kelvo::web {

// Counts one open connection, or stream, of its address for as long as it lives.
class ConnectionCount {
public:
    ConnectionCount(Hub& hub, net::ip::address address, bool stream = false)
        : hub_(hub), address_(address), stream_(stream) {
        hub_.countIn(address_, stream_);
    }
    ~ConnectionCount() { hub_.countOut(address_, stream_); }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;
    const net::ip::address& address() const { return address_; }

private:
    Hub& hub_;
    net::ip::address address_;
    bool stream_;
};

}  // namespace kelvo::web
