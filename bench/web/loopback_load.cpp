/*
 * Holds process helpers for the web load benchmarks and a small epoll loop over non-blocking
 * loopback clients: connectLoopback opens a socket, EventLoop::add registers it, and poll drains
 * what arrived into the caller's handlers and reports closed connections.
 */
#include "loopback_load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kelvo::bench {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        // Each line other than VmRSS is skipped; with no such line the result is 0.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

int connectLoopback(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: fraction 0.95 of 20 values gives rank 19, the 19th smallest; rank 0 clamps to
    // 1, so fraction 0 gives the minimum.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

EventLoop::EventLoop() : epoll_(::epoll_create1(0)) {}

EventLoop::~EventLoop() {
    if (epoll_ >= 0) ::close(epoll_);
}

void EventLoop::add(int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
}

void EventLoop::poll(std::chrono::milliseconds timeout, const OnRead& onRead,
                     const OnClose& onClose) {
    epoll_event events[256];
    const int ready = ::epoll_wait(epoll_, events, 256, static_cast<int>(timeout.count()));
    // One buffer per thread, reused by every call, so data handed to onRead holds only during that
    // call.
    static thread_local char chunk[65536];
    for (int i = 0; i < ready; ++i) {
        const int fd = events[i].data.fd;
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                onRead(fd, chunk, static_cast<std::size_t>(n));
                continue;
            }
            // A zero read (peer closed) or a real error removes the descriptor from the set before
            // onClose is called.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                onClose(fd);
            }
            break;
        }
    }
}

}  // namespace kelvo::bench
