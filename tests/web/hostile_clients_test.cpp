/*
 * Tests how the web server stands up to clients that misbehave: malformed or oversized requests,
 * clients that send too slowly, stream clients that never read, and floods of connections. Each
 * fixture runs the server with its own limits, on caps for connections and for connections and
 * streams per address block. Different loopback addresses act as different machines; IPv4
 * addresses are grouped by /24 and IPv6 by /64, and each group has its own limits. After each
 * attack the test checks that the server has dropped or refused the offenders and still answers a
 * well-behaved client.
 */
#include <vector>

#include "server_fixture.h"
#include "web/hub.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackClient;
using test::roundTrip;

// Short times, so that a client the server must drop is dropped within the test.
class HostileClients : public test::ServerTest {
protected:
    // Short timeouts for both the request and each push write, so the server drops a stalled
    // client within a second or so.
    explicit HostileClients(web::ServerLimits limits = {.requestTimeout = 1s,
                                                        .pushWriteTimeout = 1s})
        : ServerTest(limits) {}

    // A request from another loopback address, as another machine makes it; each /24 of 127/8 is
    // another client for the limits.
    static int statusFrom(unsigned short port, const char* from, std::string_view target) {
        // The status sits at offset 9 of a head like "HTTP/1.1 503 ...". A head shorter than 12
        // bytes, as when the server closes without replying, gives 0.
        LoopbackClient client(port, 0, from);
        client.send("GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string& head = client.readUntil("\r\n\r\n", 5s);
        return head.size() >= 12 ? std::stoi(head.substr(9, 3)) : 0;
    }

    // The server still answers a well-behaved client.
    void expectAnswering() { EXPECT_EQ(test::get(port_, "/api/scoreboard.json").status, 200); }

    bool waitForConnections(std::size_t atMost) {
        // Polls every 20 ms for up to 10 s, because connections close asynchronously on the server
        // side.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (server_.connectionCount() > atMost && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return server_.connectionCount() <= atMost;
    }
};

struct BadRequest {
    const char* name;
    std::string bytes;
    int status;
};

// Each case is a raw byte string and the status the server must answer with before closing. The
// binary case is given with an explicit length of 16 so its zero bytes are kept.
const BadRequest kBadRequests[] = {
    {"no method", "/ HTTP/1.1\r\n\r\n", 400},
    {"no version", "GET /\r\n\r\n", 400},
    {"binary", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 16), 400},
    {"bad header", "GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
    {"body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 413},
    {"long target", "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\n\r\n", 414},
    {"long target in limit of the header",
     "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
    {"100 KB header", "GET / HTTP/1.1\r\nX-Big: " + std::string(100 * 1024, 'b') + "\r\n\r\n", 431},
    {"many headers",
     "GET / HTTP/1.1\r\n" +
         [] {
             std::string many;
             for (int i = 0; i < 2000; ++i) many += "X-" + std::to_string(i) + ": v\r\n";
             return many;
         }() +
         "\r\n",
     431},
};

TEST_F(HostileClients, MalformedAndOversizedRequestsGetTheirStatusAndAClose) {
    publishSample();
    for (const BadRequest& c : kBadRequests) {
        SCOPED_TRACE(c.name);
        // roundTrip sends the bytes and reads the reply; every case must also be told Connection:
        // close.
        const test::Reply reply = roundTrip(port_, c.bytes);
        EXPECT_EQ(reply.status, c.status) << reply.head;
        EXPECT_EQ(reply.header("Connection"), "close");
    }
    expectAnswering();
}

TEST_F(HostileClients, AClientSendingAByteASecondIsDropped) {
    publishSample();
    LoopbackClient slow(port_);
    // The request is 27 bytes. At one byte per 500 ms, sending it in full would take about 13.5 s,
    // so the 1 s request timeout must cut the client off well within 5 s.
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < request.size() && !slow.closedByPeer(); ++i) {
        if (!slow.send(request.substr(i, 1))) break;
        slow.readUntil("never", 500ms);
        // While the slow client holds its connection, other clients are still served.
        expectAnswering();
    }
    EXPECT_TRUE(slow.closedByPeer());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(HostileClients, AStreamClientThatNeverReadsIsDroppedAndHoldsNoBacklog) {
    const SnapshotPtr first = publishSample();
    ASSERT_TRUE(waitForConnections(0));
    // No other connection remains, so the stuck stream is the only one the count can include.
    const std::size_t before = 0;
    LoopbackClient stuck(port_, 4096);
    stuck.send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
    // The stream is open once its header has come.
    ASSERT_NE(stuck.readUntil("retry:", 5s).find("retry:"), std::string::npos);
    ASSERT_TRUE(waitForConnections(before + 1));
    SnapshotPtr previous = first;
    // Snapshots until the socket buffers are full and the server gives up on the client.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Each snapshot is loaded with the previous one as its base and pushed to the stream. The loop
    // ends once the server has dropped the stream, after 2000 snapshots, or after 30 s.
    for (std::uint64_t hash = 2; hash < 2000 && server_.connectionCount() > before; ++hash) {
        previous = test::loadSnapshot(test::sampleGame(), previous.get());
        server_.publish(previous);
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    // The stream must be gone, and the server must be answering others, not holding pushes queued
    // for it.
    EXPECT_TRUE(waitForConnections(before));
    expectAnswering();
}

// The server's own times, so that the connections taken hold their places while the rest come.
class ConnectionCap : public HostileClients {
protected:
    ConnectionCap() : HostileClients(web::ServerLimits{}) {}
};

TEST_F(ConnectionCap, ConnectionsPastTheCapAreRefusedPolitely) {
    publishSample();
    constexpr int kClients = 3000;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    // All 3000 connect at the TCP level. Those past kMaxConnections are expected to get a 503
    // head, not a reset.
    for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<LoopbackClient>(port_));
    for (auto& client : clients) ASSERT_TRUE(client->connected());
    // Count the polite refusals as they come in, for at most ten seconds.
    std::vector<bool> refusedClient(kClients, false);
    int refused = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (refused < kClients - int(web::kMaxConnections) &&
           std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < kClients; ++i) {
            if (refusedClient[i]) continue;
            // A 0 ms read only collects what has already arrived, so the loop keeps checking every
            // client until the deadline.
            if (clients[i]->readUntil("\r\n\r\n", 0ms).rfind("HTTP/1.1 503 ", 0) == 0) {
                refusedClient[i] = true;
                ++refused;
            }
        }
    }
    EXPECT_GE(refused, kClients - int(web::kMaxConnections));
    EXPECT_LE(server_.connectionCount(), web::kMaxConnections);
    // Destroying the clients closes their sockets, and the server's count must fall back to zero.
    clients.clear();
    EXPECT_TRUE(waitForConnections(0));
    expectAnswering();
}

// Small limits, so that one address reaches them within the test.
class AddressLimits : public HostileClients {
protected:
    // Cap of 12 with 2 places kept for new addresses, so existing addresses can hold at most 10
    // connections between them.
    AddressLimits()
        : HostileClients(web::ServerLimits{.maxConnections = 12,
                                           .streamsPerAddress = 3,
                                           .connectionsPerAddress = 8,
                                           .reserveForNewAddresses = 2}) {}

    std::vector<std::unique_ptr<LoopbackClient>> idleFrom(const char* from, int count) {
        std::vector<std::unique_ptr<LoopbackClient>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<LoopbackClient>(port_, 0, from));
            EXPECT_TRUE(clients.back()->connected());
        }
        return clients;
    }
};

TEST_F(AddressLimits, OneAddressGetsSoManyStreamsAndTheOthersTheirOwn) {
    publishSample();
    std::vector<std::unique_ptr<LoopbackClient>> streams;
    for (int i = 0; i < 3; ++i) {
        streams.push_back(std::make_unique<LoopbackClient>(port_, 0, "127.0.2.1"));
        streams.back()->send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
        // "id: 1" is the first event of the stream, showing the stream was accepted and not
        // refused.
        ASSERT_NE(streams.back()->readUntil("id: 1\n", 5s).find("id: 1\n"), std::string::npos);
    }
    // The fourth stream from the same address is refused. A plain request from that address still
    // fits its connection limit of 8, and another /24 has its own stream allowance.
    EXPECT_EQ(statusFrom(port_, "127.0.2.1", "/api/events"), 503);
    EXPECT_EQ(statusFrom(port_, "127.0.2.1", "/api/scoreboard.json"), 200);
    EXPECT_EQ(statusFrom(port_, "127.0.3.1", "/api/events"), 200);
}

TEST_F(AddressLimits, OneAddressGetsSoManyConnectionsAndTheOthersAreServed) {
    publishSample();
    auto idle = idleFrom("127.0.2.1", 8);
    ASSERT_TRUE(waitForConnections(8));
    LoopbackClient ninth(port_, 0, "127.0.2.1");
    // The ninth connection from one address is refused with a 503 as soon as it connects, before
    // it sends anything.
    EXPECT_EQ(ninth.readUntil("\r\n\r\n", 5s).rfind("HTTP/1.1 503 ", 0), 0u);
    EXPECT_EQ(statusFrom(port_, "127.0.3.1", "/api/scoreboard.json"), 200);
}

// At the cap the oldest idle connection makes room, and the last places wait for new addresses.
TEST_F(AddressLimits, AtTheCapTheOldestIdleConnectionIsClosedFirst) {
    publishSample();
    auto first = idleFrom("127.0.2.1", 5);
    auto second = idleFrom("127.0.3.1", 5);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // 5 + 5 connections fill the 10 places left once the 2 reserved ones are set aside.
    while (server_.connectionCount() < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server_.connectionCount(), 10u);  // the cap less the reserve
    // An 11th connection from an address already present can't use the reserve, so the oldest idle
    // connection, first.front(), is closed to make room. Later connections from first stay open.
    auto more = idleFrom("127.0.3.1", 1);
    EXPECT_EQ(first.front()->readUntil("", 5s), "");
    EXPECT_TRUE(first.front()->closedByPeer());
    first.back()->readUntil("never", 200ms);
    EXPECT_FALSE(first.back()->closedByPeer());
    // A new address can still get one of the reserved places.
    EXPECT_EQ(statusFrom(port_, "127.0.4.1", "/api/scoreboard.json"), 200);
}

// One block may hold all the streams there are room for; a newcomer's stream then takes the place
// of that block's oldest, and the block gets no more.
class OneLargeBlock : public HostileClients {
protected:
    OneLargeBlock()
        : HostileClients(web::ServerLimits{.maxConnections = 12,
                                           .streamsPerAddress = 10,
                                           .connectionsPerAddress = 12,
                                           .reserveForNewAddresses = 2}) {}
};

TEST_F(OneLargeBlock, ANewcomersStreamTakesThePlaceOfItsOldest) {
    publishSample();
    std::vector<std::unique_ptr<LoopbackClient>> streams;
    // Ten streams from one block fill every place but the reserve.
    for (int i = 0; i < 10; ++i) {  // the cap less the reserve
        streams.push_back(std::make_unique<LoopbackClient>(port_, 0, "127.0.2.1"));
        streams.back()->send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_NE(streams.back()->readUntil("id: 1\n", 5s).find("id: 1\n"), std::string::npos);
    }
    LoopbackClient newcomer(port_, 0, "127.0.3.1");
    newcomer.send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(newcomer.readUntil("id: 1\n", 5s).find("id: 1\n"), std::string::npos);
    // The newcomer from another block took the place of this block's oldest stream; the block's
    // newest stream stays open.
    streams.front()->readUntil("never", 5s);
    EXPECT_TRUE(streams.front()->closedByPeer());
    streams.back()->readUntil("never", 200ms);
    EXPECT_FALSE(streams.back()->closedByPeer());
    // Having given up a place, the large block may open no more streams.
    EXPECT_EQ(statusFrom(port_, "127.0.2.1", "/api/events"), 503);
    EXPECT_EQ(statusFrom(port_, "127.0.4.1", "/api/scoreboard.json"), 200);
}

// The server's own limits, as a client holding many addresses of one block meets them.
class PrefixLimits : public HostileClients {
protected:
    PrefixLimits() : HostileClients(web::ServerLimits{}) {}
};

// 200 addresses of one /24 share its 64 event streams; a client of another /24 gets its own.
TEST_F(PrefixLimits, TheAddressesOfOneBlockShareItsLimits) {
    publishSample();
    std::vector<std::unique_ptr<LoopbackClient>> streams;
    int held = 0;
    int refused = 0;
    for (int i = 1; i <= 200; ++i) {
        const std::string from = "127.0.1." + std::to_string(i);
        streams.push_back(std::make_unique<LoopbackClient>(port_, 0, from.c_str()));
        streams.back()->send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string head = streams.back()->readUntil("\r\n\r\n", 5s);
        // rfind with position 0 tests whether the head starts with the given status line.
        held += head.rfind("HTTP/1.1 200 ", 0) == 0;
        refused += head.rfind("HTTP/1.1 503 ", 0) == 0;
    }
    EXPECT_EQ(held, int(web::kStreamsPerAddress));
    EXPECT_EQ(refused, 200 - int(web::kStreamsPerAddress));
    LoopbackClient newcomer(port_, 0, "127.0.2.1");
    newcomer.send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(newcomer.readUntil("\r\n\r\n", 5s).rfind("HTTP/1.1 200 ", 0), 0u);
}

TEST(AddressPrefix, IsTheSlash24OfIPv4AndTheSlash64OfIPv6) {
    const struct {
        const char* address;
        const char* prefix;
    } cases[] = {
        {"127.0.1.200", "127.0.1.0"},
        {"192.0.2.77", "192.0.2.0"},
        {"::ffff:192.0.2.77", "192.0.2.0"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::"},
        {"fe80::1", "fe80::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // An IPv4 address in its IPv6-mapped form gives the same /24 as the plain IPv4 address.
        EXPECT_EQ(web::addressPrefix(boost::asio::ip::make_address(c.address)).to_string(),
                  c.prefix);
    }
}

// Thirty blocks holding 64 streams each, then 110 more blocks holding one: every newcomer still
// gets its stream, in the place of the largest block's oldest.
TEST_F(PrefixLimits, ManyBlocksHoldingStreamsLockNoNewcomerOut) {
    publishSample();
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    // The whole test shares one 120 s deadline, checked before each connection.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    const auto streamFrom = [&](const std::string& from) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        clients.push_back(std::make_unique<LoopbackClient>(port_, 0, from.c_str()));
        clients.back()->send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n");
        return clients.back()->readUntil("\r\n\r\n", 5s).rfind("HTTP/1.1 200 ", 0) == 0;
    };
    // 30 blocks each take their full kStreamsPerAddress share of streams.
    for (int block = 0; block < 30; ++block) {
        for (int i = 1; i <= int(web::kStreamsPerAddress); ++i)
            streamFrom("127.1." + std::to_string(block) + "." + std::to_string(i));
    }
    int served = 0;
    for (int block = 0; block < 110; ++block)
        served += streamFrom("127.2." + std::to_string(block) + ".1");
    // All 110 single-stream newcomers must be served even with the first 30 blocks holding their
    // full shares.
    EXPECT_EQ(served, 110);
    EXPECT_EQ(statusFrom(port_, "127.3.0.1", "/api/scoreboard.json"), 200);
}

}  // namespace
}  // namespace kelvo
