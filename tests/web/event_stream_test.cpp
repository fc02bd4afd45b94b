#include "server_fixture.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackClient;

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
    EXPECT_NE(client->readUntil("id: 1\nevent: game\ndata: {\"seq\":1,", 5s).find("id: 1\n"),
              std::string::npos)
        << text;
    SnapshotPtr previous = first;
    for (std::uint64_t sequence = 2; sequence <= 4; ++sequence) {
        SCOPED_TRACE(sequence);
        client->clear();
        previous = test::loadSnapshot(test::sampleGame(), previous.get());
        server_.publish(previous);
        const std::string expected = "id: " + std::to_string(sequence) +
                                     "\nevent: game\ndata: {\"seq\":" + std::to_string(sequence);
        EXPECT_EQ(client->readUntil("\n\n", 5s).rfind(expected, 0), 0u);
    }
}

TEST_F(EventStreams, AReconnectWithTheLastEventIdResumesAfterIt) {
    const SnapshotPtr first = publishSample();
    auto client = listen("Last-Event-ID: 1\r\n");
    client->clear();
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

// A heartbeat that comes within the test's time.
class Heartbeats : public test::ServerTest {
protected:
    Heartbeats() : ServerTest(web::ServerLimits{.heartbeatEvery = 200ms}) {}
};

TEST_F(Heartbeats, AnIdleStreamGetsACommentLine) {
    LoopbackClient client(port_);
    client.send(std::string(kEventsRequest) + "\r\n");
    EXPECT_NE(client.readUntil(": heartbeat\n\n", 5s).find(": heartbeat\n\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvo
