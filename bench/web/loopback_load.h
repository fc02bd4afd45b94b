#pragma once

#include <sys/epoll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::bench {

using SteadyClock = std::chrono::steady_clock;

// The resident memory of this process, in KiB.
long residentKiB();

// A non-blocking TCP connection to 127.0.0.1:port; -1 when it failed.
int connectLoopback(unsigned short port);

// Raises this process's descriptor limit to its hard limit.
void raiseDescriptorLimit();

double percentile(std::vector<double> values, double fraction);

// One epoll set over many connections, each with a handler for what it reads.
class EventLoop {
public:
    using OnRead = std::function<void(int fd, const char* data, std::size_t size)>;
    using OnClose = std::function<void(int fd)>;

    EventLoop();
    ~EventLoop();
    void add(int fd);
    // Waits at most `timeout` for data and hands every chunk to onRead.
    void poll(std::chrono::milliseconds timeout, const OnRead& onRead, const OnClose& onClose);

private:
    int epoll_ = -1;
};

}  // namespace kelvo::bench
