#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

namespace kelvo::test {

// A plain TCP client on 127.0.0.1 for talking HTTP to the server byte by byte; `from` names
// another loopback address (127.0.0.2, ...) to come from, as another client machine would.
class LoopbackClient {
public:
    explicit LoopbackClient(unsigned short port, int receiveBuffer = 0,
                            const char* from = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (from) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &source.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LoopbackClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads until the text holds `until` (or, when empty, until the server closes), at most
    // `timeout`. Returns everything read so far, also what came before an earlier call's match.
    const std::string& readUntil(std::string_view until, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (until.empty() || received_.find(until) == std::string::npos) {
            // A time already past still looks once at what has arrived.
            const auto left = std::max<std::chrono::milliseconds::rep>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(
                       deadline - std::chrono::steady_clock::now())
                       .count());
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char chunk[16384];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closedByPeer_ = true;
                break;
            }
            received_.append(chunk, static_cast<std::size_t>(n));
        }
        return received_;
    }
    bool closedByPeer() const { return closedByPeer_; }
    void clear() { received_.clear(); }
    // Forgets what arrived up to and including marker, keeping what came after it in the same read.
    void dropThrough(std::string_view marker) {
        const std::size_t at = received_.find(marker);
        received_.erase(0, at == std::string::npos ? 0 : at + marker.size());
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByPeer_ = false;
    std::string received_;
};

struct Reply {
    int status = 0;
    std::string head;
    std::string body;

    std::string header(std::string_view name) const {
        const std::string key = "\r\n" + std::string(name) + ": ";
        const std::size_t at = head.find(key);
        if (at == std::string::npos) return {};
        const std::size_t start = at + key.size();
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

// One request on a fresh connection, read until the server closes it.
inline Reply roundTrip(unsigned short port, std::string_view request,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    LoopbackClient client(port);
    Reply reply;
    if (!client.send(request)) return reply;
    const std::string& text = client.readUntil("", timeout);
    const std::size_t end = text.find("\r\n\r\n");
    if (text.size() < 12 || end == std::string::npos) return reply;
    reply.status = std::stoi(text.substr(9, 3));
    reply.head = text.substr(0, end + 2);
    reply.body = text.substr(end + 4);
    return reply;
}

inline Reply get(unsigned short port, std::string_view target, std::string_view headers = {},
                 std::string_view method = "GET") {
    return roundTrip(port, std::string(method) + " " + std::string(target) +
                               " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                               std::string(headers) + "\r\n");
}

}  // namespace kelvo::test
