/*
 * Tests the server-sent events endpoint through raw loopback clients. listen() opens a connection,
 * sends the events request with optional extra headers, and waits for the response head up to the
 * retry line, checking the content type. The tests publish snapshots through the ServerTest
 * fixture and check that event ids equal snapshot sequences, that a reconnect resumes after
 * Last-Event-ID, and that a stream opened before the first game gets it. They also check that no
 * id is sent twice and that closed streams are dropped. Heartbeats shortens the heartbeat
 * interval.
 */
#include <map>
#include <thread>

#include "server_fixture.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackClient;

// The request has no final blank line, so callers can add headers; listen then ends the head with
// "\r\n".
constexpr auto kEventsRequest = "GET /api/events HTTP/1.1\r\nHost: x\r\n";

class EventStreams : public test::ServerTest {
protected:
    std::unique_ptr<LoopbackClient> listen(std::string_view headers = {}) {
        auto client = std::make_unique<LoopbackClient>(port_);
        client->send(std::string(kEventsRequest) + std::string(headers) + "\r\n");
        EXPECT_NE(client->readUntil("retry: 2000\n\n", 5s).find("text/event-stream"),
                  std::string::npos);
        return client;
    }
};

TEST_F(EventStreams, TheCurrentSnapshotComesAtConnectAndEachNewOneAfter) {
    const SnapshotPtr first = publishSample();
    auto client = listen();
    const std::string& text = client->readUntil("\n\n", 5s);
    // The first event is the snapshot current at connect, with id 1 and seq 1.
    EXPECT_NE(client->readUntil("id: 1\nevent: game\ndata: {\"seq\":1,", 5s).find("id: 1\n"),
              std::string::npos)
        << text;
    SnapshotPtr previous = first;
    for (std::uint64_t sequence = 2; sequence <= 4; ++sequence) {
        SCOPED_TRACE(sequence);
        // Clearing makes the next read see only the new event.
        client->clear();
        previous = test::loadSnapshot(test::sampleGame(), previous.get());
        server_.publish(previous);
        const std::string expected = "id: " + std::to_string(sequence) +
                                     "\nevent: game\ndata: {\"seq\":" + std::to_string(sequence);
        // rfind at position 0 returning 0 means the event starts with the expected text.
        EXPECT_EQ(client->readUntil("\n\n", 5s).rfind(expected, 0), 0u);
    }
}

TEST_F(EventStreams, AReconnectWithTheLastEventIdResumesAfterIt) {
    const SnapshotPtr first = publishSample();
    auto client = listen("Last-Event-ID: 1\r\n");
    client->clear();
    // The last id given is already current, so nothing is resent within 300 ms.
    EXPECT_EQ(client->readUntil("id:", 300ms), "");
    server_.publish(test::loadSnapshot(test::sampleGame(), first.get()));
    EXPECT_EQ(client->readUntil("\n\n", 5s).rfind("id: 2\n", 0), 0u);
}

TEST_F(EventStreams, AStreamOpenedBeforeTheFirstGameGetsIt) {
    auto client = listen();
    client->clear();
    publishSample();
    EXPECT_EQ(client->readUntil("\n\n", 5s).rfind("id: 1\n", 0), 0u);
}

// Two loads close together render the newest snapshot twice; the stream sends it once.
TEST_F(EventStreams, EachSnapshotIsSentOnceWithItsOwnId) {
    SnapshotPtr previous = publishSample();
    auto client = listen();
    // Consumes the first event so it does not count in the tally below.
    client->readUntil("id: 1\n", 5s);
    constexpr int kPairs = 20;
    for (int pair = 0; pair < kPairs; ++pair) {
        for (int load = 0; load < 2; ++load) {
            previous = test::loadSnapshot(test::sampleGame(), previous.get());
            server_.publish(previous);
        }
        std::this_thread::sleep_for(5ms);
    }
    const std::string last = "id: " + std::to_string(previous->sequence) + "\n";
    client->readUntil(last, 5s);
    // Waiting for a marker that never comes collects all remaining output, so any duplicate would
    // be visible.
    const std::string& text = client->readUntil("never", 300ms);
    ASSERT_NE(text.find(last), std::string::npos);
    std::map<std::string, int> sent;
    // Counts each id line; advancing at moves past the match just found.
    for (std::size_t at = 0; (at = text.find("id: ", at)) != std::string::npos; ++at)
        ++sent[text.substr(at, text.find('\n', at) - at)];
    for (const auto& [id, times] : sent) EXPECT_EQ(times, 1) << id;
}

// A stream that closes leaves no place behind, also when no snapshot comes after it.
TEST_F(EventStreams, AClosedStreamIsForgottenAtOnce) {
    publishSample();
    constexpr int kReconnects = 200;
    // Each client is destroyed at the end of its statement, closing the connection with no further
    // snapshot published.
    for (int i = 0; i < kReconnects; ++i) listen("Last-Event-ID: 1\r\n");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls until both counts reach 0, for at most 10 seconds.
    while ((server_.connectionCount() > 0 || server_.streamCount() > 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(server_.connectionCount(), 0u);
    EXPECT_EQ(server_.streamCount(), 0u);
}

// A heartbeat that comes within the test's time.
class Heartbeats : public test::ServerTest {
protected:
    // A 200 ms interval lets the heartbeat arrive quickly.
    Heartbeats() : ServerTest(web::ServerLimits{.heartbeatEvery = 200ms}) {}
};

TEST_F(Heartbeats, AnIdleStreamGetsACommentLine) {
    LoopbackClient client(port_);
    client.send(std::string(kEventsRequest) + "\r\n");
    // A line starting with a colon is a comment that event-stream clients ignore.
    EXPECT_NE(client.readUntil(": heartbeat\n\n", 5s).find(": heartbeat\n\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvo
