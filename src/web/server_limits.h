#pragma once

#include <chrono>
#include <cstddef>

namespace kelvo::web {

// Every limit that keeps the server's memory bounded whatever its clients do.
constexpr std::size_t kMaxConnections = 2000;
// One client address may hold no more than these, so that it cannot lock the others out; the
// addresses of one block (an IPv4 /24, an IPv6 /64) hold them together.
constexpr std::size_t kStreamsPerAddress = 64;
constexpr std::size_t kConnectionsPerAddress = 128;
// Connections kept free for blocks of addresses that hold none yet; event streams never take them.
// Past these, a block holding fewer takes the place of the oldest stream of the block holding most.
constexpr std::size_t kReserveForNewAddresses = 100;
constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
constexpr std::size_t kMaxTargetBytes = 2 * 1024;
// The goal alerts' subscription routes are the only ones that take a body, and a small one.
constexpr std::size_t kMaxPushBodyBytes = 4 * 1024;
// A request must arrive whole within this time of the last answer: slow senders are dropped.
constexpr std::chrono::seconds kRequestTimeout{10};
constexpr std::chrono::seconds kWriteTimeout{10};
// An event-stream client that takes longer than this to take one event is dropped.
constexpr std::chrono::seconds kPushWriteTimeout{30};
constexpr std::chrono::seconds kHeartbeatEvery{15};
// The kernel's send buffer of an event-stream client: several events, and no more, wait there for
// a slow reader.
constexpr int kStreamSendBuffer = 256 * 1024;
// After the process ran out of descriptors, the next accept waits this long.
constexpr std::chrono::milliseconds kAcceptRetry{100};
// What the page's event stream waits before reconnecting.
constexpr int kReconnectMilliseconds = 2000;

// /api/moments.json and the event stream keep this many of the newest moments.
constexpr std::size_t kMomentsKept = 200;
// A client may ask to see the game this long ago at most (a stream's video runs behind the field);
// the server keeps the contents of that long, and at most kDelayHistory of them.
constexpr std::chrono::seconds kMaxDelay{600};
constexpr std::size_t kDelayHistory = 2000;
// Delayed contents kept, with what was rendered of them, for the next delayed client.
constexpr std::size_t kDelayedContentsKept = 4;
// The snapshots a game keeps for delayed clients take about this much memory at most (a
// 20,000-play game takes about 3.5 MB a snapshot); the oldest go first.
constexpr std::size_t kDelayHistoryMegabytes = 64;
constexpr std::size_t kDelayHistoryBytes = kDelayHistoryMegabytes * 1024 * 1024;
// A wall's games keep a history only after a delayed client asked, and this many at once.
constexpr std::size_t kHistoryGames = 4;
// The wall's clients hear of the games changed together in one message, at most this often.
constexpr std::chrono::milliseconds kWallEventsEvery{100};

// The limits a server runs with; tests shorten the times.
struct ServerLimits {
    std::size_t maxConnections = kMaxConnections;
    std::size_t streamsPerAddress = kStreamsPerAddress;
    std::size_t connectionsPerAddress = kConnectionsPerAddress;
    std::size_t reserveForNewAddresses = kReserveForNewAddresses;
    std::chrono::milliseconds requestTimeout = kRequestTimeout;
    std::chrono::milliseconds writeTimeout = kWriteTimeout;
    std::chrono::milliseconds pushWriteTimeout = kPushWriteTimeout;
    std::chrono::milliseconds heartbeatEvery = kHeartbeatEvery;
    std::size_t delayHistoryBytes = kDelayHistoryBytes;
};

}  // namespace kelvo::web
