// stream_load PORT GAME_FILE [events|view]: a server in another process (kelvo-serve) under 1,000
// event-stream clients. Connects them all and times each client's first complete event, then
// rewrites the game file 10 times (a changed attendance, written beside it and renamed over it)
// and times, for each client, the rename to the last byte of its complete event. Prints the
// 50th and 99th percentiles and the bytes each client received per rewrite. "events" follows
// /api/events (the whole game each time), "view" /api/events?view (the live page's messages).
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "loopback_load.h"

namespace {

using namespace std::chrono_literals;
using kelvo::bench::SteadyClock;

constexpr int kClients = 1000;
constexpr int kRewrites = 10;
constexpr auto kRewriteEvery = 500ms;
constexpr auto kConnectLimit = 30s;
constexpr auto kRoundLimit = 10s;

struct Client {
    std::string pending;
    int events = 0;
    std::size_t bytes = 0;
    SteadyClock::time_point lastEvent;
};

// Counts the complete events in what a client received; comments (heartbeats) are not events.
void takeBytes(Client& client, const char* data, std::size_t size) {
    client.pending.append(data, size);
    client.bytes += size;
    for (std::size_t end; (end = client.pending.find("\n\n")) != std::string::npos;) {
        if (client.pending.compare(0, 3, "id:") == 0) {
            ++client.events;
            client.lastEvent = SteadyClock::now();
        }
        client.pending.erase(0, end + 2);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same game with another attendance, replacing the file in one rename as the scoring
// program's writer does.
SteadyClock::time_point rewrite(const std::string& path, const std::string& bytes, int round) {
    static const std::regex kAttend("attend=\"[0-9]*\"");
    const std::string changed =
        std::regex_replace(bytes, kAttend, "attend=\"" + std::to_string(2000 + round) + "\"",
                           std::regex_constants::format_first_only);
    const std::string temp = path + ".new";
    std::ofstream(temp, std::ios::binary) << changed;
    const auto at = SteadyClock::now();
    std::rename(temp.c_str(), path.c_str());
    return at;
}

bool roundDone(const std::map<int, Client>& clients, int events) {
    for (const auto& [fd, client] : clients) {
        if (client.events < events) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: stream_load PORT GAME_FILE [events|view]\n");
        return 2;
    }
    const auto port = static_cast<unsigned short>(std::stoi(argv[1]));
    const std::string game = argv[2];
    const bool view = argc > 3 && std::string_view(argv[3]) == "view";
    const std::string request =
        std::string("GET /api/events") + (view ? "?view" : "") + " HTTP/1.1\r\nHost: load\r\n\r\n";
    const std::string bytes = readFile(game);
    kelvo::bench::raiseDescriptorLimit();
    kelvo::bench::EventLoop loop;
    std::map<int, Client> clients;
    const auto connectStart = SteadyClock::now();
    std::vector<double> firstEvent;
    for (int i = 0; i < kClients; ++i) {
        const int fd = kelvo::bench::connectLoopback(port);
        if (fd < 0 || ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
            std::fprintf(stderr, "client %d could not connect\n", i);
            return 1;
        }
        clients[fd];
        loop.add(fd);
    }
    const auto onRead = [&](int fd, const char* data, std::size_t size) {
        takeBytes(clients[fd], data, size);
    };
    const auto onClose = [&](int fd) { std::fprintf(stderr, "the server closed %d\n", fd); };
    while (!roundDone(clients, 1) && SteadyClock::now() - connectStart < kConnectLimit)
        loop.poll(100ms, onRead, onClose);
    if (!roundDone(clients, 1)) {
        std::fprintf(stderr, "not every client got its first event\n");
        return 1;
    }
    for (const auto& [fd, client] : clients)
        firstEvent.push_back(
            std::chrono::duration<double, std::milli>(client.lastEvent - connectStart).count());
    std::vector<double> latencies;
    std::size_t bytesBefore = 0;
    for (const auto& [fd, client] : clients) bytesBefore += client.bytes;
    for (int round = 1; round <= kRewrites; ++round) {
        std::this_thread::sleep_for(kRewriteEvery);
        const auto renamed = rewrite(game, bytes, round);
        while (!roundDone(clients, round + 1) && SteadyClock::now() - renamed < kRoundLimit)
            loop.poll(100ms, onRead, onClose);
        if (!roundDone(clients, round + 1)) {
            std::fprintf(stderr, "round %d: not every client got the event\n", round);
            return 1;
        }
        for (const auto& [fd, client] : clients)
            latencies.push_back(
                std::chrono::duration<double, std::milli>(client.lastEvent - renamed).count());
    }
    std::size_t bytesAfter = 0;
    for (const auto& [fd, client] : clients) bytesAfter += client.bytes;
    std::printf("%s, %d clients, %d rewrites\n", view ? "/api/events?view" : "/api/events",
                kClients, kRewrites);
    std::printf("first event after connecting all: p50 %.1f ms, p99 %.1f ms, last %.1f ms\n",
                kelvo::bench::percentile(firstEvent, 0.5),
                kelvo::bench::percentile(firstEvent, 0.99),
                kelvo::bench::percentile(firstEvent, 1.0));
    std::printf("rename to complete event: p50 %.1f ms, p99 %.1f ms\n",
                kelvo::bench::percentile(latencies, 0.5),
                kelvo::bench::percentile(latencies, 0.99));
    std::printf("bytes per client per rewrite: %.0f\n",
                static_cast<double>(bytesAfter - bytesBefore) / kClients / kRewrites);
    for (const auto& [fd, client] : clients) ::close(fd);
    return 0;
}
