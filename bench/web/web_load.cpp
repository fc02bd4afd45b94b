// web_load [GAME]: the web server under load on loopback. 1,000 event-stream clients stay
// connected while 200 requests a second ask for the scoreboard; the game is rewritten 20 times
// and every client must receive every snapshot. Prints the 50th and 99th percentile from the
// rewrite (load, compose, render, push) to each client, and the process's memory before and
// after. Exits 1 when a client missed a snapshot or a request went unanswered.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench_snapshot.h"
#include "loopback_load.h"
#include "pages/game_snapshot.h"
#include "web/web_server.h"

namespace {

using namespace std::chrono_literals;
using kelvo::bench::SteadyClock;

constexpr int kStreamClients = 1000;
constexpr int kRequestsPerSecond = 200;
// In microseconds: a second divided in whole seconds would be 0, and the requests unpaced.
constexpr auto kRequestEvery = std::chrono::microseconds(1s) / kRequestsPerSecond;
constexpr int kRequestConnections = 4;
constexpr int kRewrites = 20;
constexpr auto kRewriteEvery = 250ms;
constexpr auto kConnectLimit = 30s;
constexpr auto kRoundLimit = 10s;
constexpr std::string_view kEventsRequest = "GET /api/events HTTP/1.1\r\nHost: load\r\n\r\n";
constexpr std::string_view kFeedRequest = "GET /api/scoreboard.json HTTP/1.1\r\nHost: load\r\n\r\n";

// Each rewrite counts as changed bytes, as the scoring program's would be.
kelvo::SnapshotPtr reloadGame(const std::string& path, const kelvo::GameSnapshot* previous) {
    // Hands the loader a hash one above the previous snapshot's, starting at 1, so consecutive
    // reloads never carry the same hash.
    return kelvo::bench::loadBenchSnapshot(path, previous,
                                           previous ? previous->contentHash + 1 : 1);
}

// Per stream connection, `seen` is the highest id parsed so far, and it only grows.
struct StreamClient {
    std::string tail;  // the last bytes read, enough to find an "id:" line cut between reads
    std::uint64_t seen = 0;
};

// A scoreboard connection with at most one request in flight; `waiting` holds back the next send
// until the reply is complete, and `nextAt` is when that send is due.
struct Requester {
    int fd = -1;
    bool waiting = false;
    SteadyClock::time_point sentAt;
    SteadyClock::time_point nextAt;
    std::string reply;
};

class LoadRun {
public:
    explicit LoadRun(unsigned short port) : port_(port) {}

    // Opens every stream first, then the request connections, and returns false at the first
    // connect or send that fails.
    bool connectStreams() {
        for (int i = 0; i < kStreamClients; ++i) {
            const int fd = kelvo::bench::connectLoopback(port_);
            if (fd < 0 ||
                ::send(fd, kEventsRequest.data(), kEventsRequest.size(), MSG_NOSIGNAL) < 0)
                return false;
            streams_[fd] = StreamClient{};
            loop_.add(fd);
        }
        for (int i = 0; i < kRequestConnections; ++i) {
            Requester r;
            r.fd = kelvo::bench::connectLoopback(port_);
            if (r.fd < 0) return false;
            // Staggers the four connections by one request interval (0, 5, 10, 15 ms), so together
            // they send evenly at 200 a second.
            r.nextAt = SteadyClock::now() + i * kRequestEvery;
            loop_.add(r.fd);
            requesters_[r.fd] = r;
        }
        // The snapshot published before connecting must reach every stream as id 1 within the
        // connect limit.
        return waitForAll(1, SteadyClock::now(), kConnectLimit, nullptr);
    }

    // Runs until every stream has seen `sequence` or the limit passed; latencies in ms.
    bool waitForAll(std::uint64_t sequence, SteadyClock::time_point since,
                    std::chrono::milliseconds limit, std::vector<double>* latencies) {
        const auto deadline = SteadyClock::now() + limit;
        // Streams already at or past `sequence` count at once and add no latency; the rest count
        // in the callback when their id reaches exactly `sequence`.
        std::size_t done = countSeen(sequence);
        while (done < streams_.size() && SteadyClock::now() < deadline) {
            step([&](StreamClient& client) {
                if (client.seen != sequence) return;
                ++done;
                if (latencies)
                    latencies->push_back(
                        std::chrono::duration<double, std::milli>(SteadyClock::now() - since)
                            .count());
            });
        }
        return done == streams_.size();
    }

    // Keeps polling between rounds, so scoreboard requests stay paced and stream bytes keep
    // draining while no snapshot is pending.
    void runFor(std::chrono::milliseconds time) {
        const auto until = SteadyClock::now() + time;
        while (SteadyClock::now() < until) step([](StreamClient&) {});
    }

    std::size_t answered() const { return answered_; }
    // Closed connections of either kind count as failures, next to error replies and failed sends.
    std::size_t failed() const { return failed_ + closed_; }
    const std::vector<double>& requestTimes() const { return requestTimes_; }

private:
    std::size_t countSeen(std::uint64_t sequence) const {
        std::size_t n = 0;
        for (const auto& [fd, client] : streams_) n += client.seen >= sequence;
        return n;
    }

    template <class OnSeen>
    void step(OnSeen onSeen) {
        // Requests go out before each poll, so their pacing is only as fine as the 5 ms poll
        // timeout.
        sendDueRequests();
        loop_.poll(
            5ms,
            [&](int fd, const char* data, std::size_t size) {
                if (auto it = streams_.find(fd); it != streams_.end()) {
                    readStream(it->second, std::string_view(data, size), onSeen);
                } else if (auto r = requesters_.find(fd); r != requesters_.end()) {
                    readReply(r->second, std::string_view(data, size));
                }
            },
            [&](int fd) {
                // The descriptor is closed but stays in its map.
                ++closed_;
                ::close(fd);
            });
    }

    template <class OnSeen>
    void readStream(StreamClient& client, std::string_view data, OnSeen onSeen) {
        client.tail.append(data);
        std::size_t at = 0;
        // The search needs the newline before "id: ", so it matches only at the start of a line.
        while ((at = client.tail.find("\nid: ", at)) != std::string::npos) {
            const std::size_t end = client.tail.find('\n', at + 5);
            // An id line without its newline yet is left in `tail` to be finished by the next
            // read.
            if (end == std::string::npos) break;
            const std::uint64_t id = std::stoull(client.tail.substr(at + 5, end - at - 5));
            // The kept tail can hold an id line already parsed; this check stops it from counting
            // twice.
            if (id > client.seen) {
                client.seen = id;
                onSeen(client);
            }
            at = end;
        }
        // 64 bytes are enough to carry an unfinished "id: N" line into the next read.
        if (client.tail.size() > 64) client.tail.erase(0, client.tail.size() - 64);
    }

    void sendDueRequests() {
        const auto now = SteadyClock::now();
        for (auto& [fd, r] : requesters_) {
            if (r.waiting || now < r.nextAt) continue;
            r.waiting = true;
            r.sentAt = now;
            // Advances by one full cycle of the four connections (4 × 5 ms = 20 ms); after a late
            // reply, `nextAt` is already past and the next request goes out at once.
            r.nextAt += kRequestConnections * kRequestEvery;
            if (::send(fd, kFeedRequest.data(), kFeedRequest.size(), MSG_NOSIGNAL) < 0) ++failed_;
        }
    }

    // A reply is complete once the header end is found, a Content-Length appears inside the
    // header, and the body has arrived. For example, a header end at 100 and a length of 500 need
    // 604 bytes. A reply without Content-Length is never completed.
    void readReply(Requester& r, std::string_view data) {
        r.reply.append(data);
        const std::size_t head = r.reply.find("\r\n\r\n");
        if (head == std::string::npos) return;
        const std::size_t lengthAt = r.reply.find("Content-Length: ");
        if (lengthAt == std::string::npos || lengthAt > head) return;
        const std::size_t length = std::stoul(r.reply.substr(lengthAt + 16));
        if (r.reply.size() < head + 4 + length) return;
        if (r.reply.rfind("HTTP/1.1 200 ", 0) == 0)
            ++answered_;
        else
            ++failed_;
        requestTimes_.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - r.sentAt).count());
        // Drops only this reply, keeping any bytes that follow it for the next one.
        r.reply.erase(0, head + 4 + length);
        r.waiting = false;
    }

    unsigned short port_;
    kelvo::bench::EventLoop loop_;
    std::map<int, StreamClient> streams_;
    std::map<int, Requester> requesters_;
    std::vector<double> requestTimes_;
    std::size_t answered_ = 0;
    std::size_t failed_ = 0;
    std::size_t closed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 ? argv[1] : KELVO_SAMPLE_GAME;
    kelvo::bench::raiseDescriptorLimit();
    const long rssBefore = kelvo::bench::residentKiB();
    // Every client of this load comes from one address, as all do behind a reverse proxy.
    kelvo::web::ServerLimits limits;
    // With the per-address caps raised to the overall cap, only `maxConnections` can turn the
    // load's loopback clients away.
    limits.streamsPerAddress = limits.maxConnections;
    limits.connectionsPerAddress = limits.maxConnections;
    kelvo::web::WebServer server({}, limits);
    // Port 0 lets the system choose; the chosen port comes back in `started.port`.
    const kelvo::web::StartResult started = server.start("127.0.0.1", 0);
    if (!started) {
        std::fprintf(stderr, "web_load: %s\n", started.reason.c_str());
        return 1;
    }
    kelvo::SnapshotPtr shown = reloadGame(game, nullptr);
    if (!shown) {
        std::fprintf(stderr, "web_load: cannot load %s\n", game.c_str());
        return 1;
    }
    // Published before any stream connects, so each stream's first event carries this snapshot.
    server.publish(shown);
    LoadRun run(started.port);
    if (!run.connectStreams()) {
        std::fprintf(stderr, "web_load: the %d streams did not all connect\n", kStreamClients);
        return 1;
    }
    const long rssConnected = kelvo::bench::residentKiB();
    std::vector<double> latencies;
    int missed = 0;
    for (int round = 0; round < kRewrites; ++round) {
        const auto rewrite = SteadyClock::now();
        shown = reloadGame(game, shown.get());
        server.publish(shown);
        // Latency is measured from before the reload, so it includes loading as well as delivery.
        // A round that misses its deadline is counted, and the run goes on.
        if (!run.waitForAll(shown->sequence, rewrite, kRoundLimit, &latencies)) ++missed;
        // If the round took longer than 250 ms, the duration is negative and `runFor` returns at
        // once.
        run.runFor(std::chrono::duration_cast<std::chrono::milliseconds>(
            kRewriteEvery - (SteadyClock::now() - rewrite)));
    }
    const long rssAfter = kelvo::bench::residentKiB();
    std::printf("clients %d, rewrites %d, deliveries %zu, rounds missed %d\n", kStreamClients,
                kRewrites, latencies.size(), missed);
    std::printf("rewrite to client: p50 %.1f ms, p99 %.1f ms (goals 50 ms, 250 ms)\n",
                kelvo::bench::percentile(latencies, 0.5),
                kelvo::bench::percentile(latencies, 0.99));
    std::printf("scoreboard requests: %zu answered, %zu failed, p99 %.1f ms\n", run.answered(),
                run.failed(), kelvo::bench::percentile(run.requestTimes(), 0.99));
    std::printf("memory (KiB): before %ld, %d clients connected %ld, after the rewrites %ld\n",
                rssBefore, kStreamClients, rssConnected, rssAfter);
    server.stop();
    // Also requires at least one answered request, so a run where no scoreboard reply ever
    // completed cannot pass.
    const bool passed = missed == 0 && run.failed() == 0 && run.answered() > 0;
    std::printf("%d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
    return passed ? 0 : 1;
}
