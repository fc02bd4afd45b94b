/*
 * Tests moments and the delay parameter over a running server. The MomentsOverTheWeb fixture
 * writes a GameXml into a temporary folder, loads it as a snapshot chained to the previous one and
 * publishes it. listen opens an event stream and discards its head. leeScored gives the second
 * snapshot a home goal, which must appear as a moment event after the game event, in
 * /api/moments.json and on a reconnect. The MomentLog test calls appendMoments directly to check
 * its cap and its reset on a new game.
 */
#include "game_xml.h"
#include "server_fixture.h"
#include "temp_dir.h"
#include "web/content.h"
#include "web/server_limits.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::GameXml;
using test::LoopbackClient;
using test::secondHalf;

// The second half at 67:30 with the home side one up, from a single home score at 67:12.
GameXml leeScored() {
    GameXml game = secondHalf("67:30");
    game.homeScore = 1;
    game.scores = R"(<score vh="H" prd="2" time="67:12" name="Ann Lee"></score>)";
    return game;
}

// The exact moment JSON expected for that goal: seq 2 matches event id 2, and the clock 67:12 in
// period 2 shows as minute 68'.
const char* const kLeeGoal =
    R"({"seq":2,"type":"goal","team":"H","period":2,"periodName":"2nd","clock":"67:12",)"
    R"("minute":"68'","player":{"uni":"9","name":"Ann Lee"},"score":{"visitor":0,"home":1}})";

class MomentsOverTheWeb : public test::ServerTest {
protected:
    // previous is passed to loadSnapshot; the first publish passes nullptr.
    SnapshotPtr publish(const GameXml& game, const GameSnapshot* previous) {
        SnapshotPtr snapshot = test::loadSnapshot(dir_.write("game.xml", game.text()), previous);
        server_.publish(snapshot);
        return snapshot;
    }
    // Waits up to 5 s for the head ending in the retry line and checks that it is
    // text/event-stream. It then clears the buffer so callers read events only.
    std::unique_ptr<LoopbackClient> listen(std::string_view target) {
        auto client = std::make_unique<LoopbackClient>(port_);
        client->send("GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_NE(client->readUntil("retry: 2000\n\n", 5s).find("text/event-stream"),
                  std::string::npos);
        client->clear();
        return client;
    }

    test::TempDir dir_;
};

TEST_F(MomentsOverTheWeb, AGoalComesAsAMomentAfterItsSnapshotAndInTheList) {
    // The list answers 503 before any game, and then an empty list while no goal has been scored.
    EXPECT_EQ(test::get(port_, "/api/moments.json").status, 503);
    const SnapshotPtr first = publish(secondHalf("67:00"), nullptr);
    waitForSequence(1);
    EXPECT_EQ(test::get(port_, "/api/moments.json").body, R"({"moments":[]})");
    auto client = listen("/api/events");
    // Reads past event 1 and its blank-line end, so that after the clear the next read starts at
    // snapshot 2.
    client->readUntil("id: 1\n", 5s);
    client->readUntil("\n\n", 5s);
    client->clear();
    publish(leeScored(), first.get());
    const std::string text =
        client->readUntil("event: moment\ndata: " + std::string(kLeeGoal) + "\n\n", 5s);
    // The game event for snapshot 2 must come first, with its moment after it in the same read.
    EXPECT_EQ(text.rfind("id: 2\nevent: game\n", 0), 0u) << text;
    EXPECT_NE(text.find("event: moment\ndata: " + std::string(kLeeGoal) + "\n\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(test::get(port_, "/api/moments.json").body,
              "{\"moments\":[" + std::string(kLeeGoal) + "]}");
}

TEST_F(MomentsOverTheWeb, AReconnectGetsTheMomentsItMissed) {
    const SnapshotPtr first = publish(secondHalf("67:00"), nullptr);
    publish(leeScored(), first.get());
    waitForSequence(2);
    auto client = std::make_unique<LoopbackClient>(port_);
    // Last-Event-ID 1 resumes after the first snapshot, so the server must replay event 2 and the
    // goal moment.
    client->send("GET /api/events HTTP/1.1\r\nHost: x\r\nLast-Event-ID: 1\r\n\r\n");
    const std::string text = client->readUntil(kLeeGoal, 5s);
    EXPECT_NE(text.find("id: 2\nevent: game\n"), std::string::npos) << text;
    EXPECT_NE(text.find(kLeeGoal), std::string::npos) << text;
}

TEST_F(MomentsOverTheWeb, ADelayedClientGetsTheGameAsItWasThatLongAgo) {
    const SnapshotPtr first = publish(secondHalf("67:00"), nullptr);
    waitForSequence(1);
    auto delayed = listen("/api/events?delay=3");
    auto live = listen("/api/events");
    // The server is younger than the delay: the delayed client starts from the first content.
    std::this_thread::sleep_for(3100ms);
    live->clear();
    delayed->clear();
    // Marks when the goal is published, so the delayed client's receipt can be measured against
    // the 3 s delay.
    const auto rewritten = std::chrono::steady_clock::now();
    publish(leeScored(), first.get());
    EXPECT_NE(live->readUntil(kLeeGoal, 2s).find(kLeeGoal), std::string::npos);
    // At this moment the live scoreboard shows the goal, while the 3 s delayed one and its moments
    // list still show the game before it.
    EXPECT_NE(test::get(port_, "/api/scoreboard.json").body.find(R"("HomeScore":"1")"),
              std::string::npos);
    EXPECT_NE(test::get(port_, "/api/scoreboard.json?delay=3").body.find(R"("HomeScore":"0")"),
              std::string::npos);
    EXPECT_EQ(test::get(port_, "/api/moments.json?delay=3").body, R"({"moments":[]})");
    // Waits up to 10 s, well past the 3 s delay. The event must be id 2 and arrive no sooner than
    // 3 s after publishing.
    const std::string text = delayed->readUntil(kLeeGoal, 10s);
    const auto after = std::chrono::steady_clock::now() - rewritten;
    EXPECT_NE(text.find("id: 2\n"), std::string::npos) << text;
    EXPECT_GE(after, 3s);
    EXPECT_NE(test::get(port_, "/api/scoreboard.json?delay=3").body.find(R"("HomeScore":"1")"),
              std::string::npos);
}

TEST_F(MomentsOverTheWeb, ADelayOutsideItsRangeIsRefused) {
    // Values from 0 to 600 are accepted. 601, 1000, -1, an empty value and a non-number must give
    // 400.
    for (const char* target : {"/?delay=601", "/api/events?delay=x", "/overlay?delay=-1",
                               "/api/game.json?delay=", "/api/scoreboard.json?delay=1000"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(test::get(port_, target).status, 400);
    }
    // These answer 200 with no game published, because the pages are served before the first game.
    for (const char* target : {"/?delay=600", "/overlay?hold=8&delay=0", "/?other=1"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(test::get(port_, target).status, 200);
    }
}

// A null log and a null previous take all 150 moments of the snapshot. Appending the same snapshot
// again must cut the log to kMomentsKept, with the oldest kept seq at 100 and one event per kept
// moment.
TEST(MomentLog, KeepsTheNewestMomentsOfOneGame) {
    const GameSnapshot previous;
    GameSnapshot many;
    many.moments.resize(150);
    for (std::size_t i = 0; i < many.moments.size(); ++i) many.moments[i].seq = i;
    web::MomentLogPtr log = web::appendMoments(nullptr, nullptr, many);
    EXPECT_EQ(log->moments.size(), 150u);
    log = web::appendMoments(log, &previous, many);
    ASSERT_EQ(log->moments.size(), web::kMomentsKept);
    EXPECT_EQ(log->moments.front().seq, 100u);
    EXPECT_EQ(log->events.size(), web::kMomentsKept);
    GameSnapshot other;
    // A different gameId must start a fresh log holding only that snapshot's one moment.
    other.model.venue.gameId = "ANOTHER";
    other.moments.resize(1);
    EXPECT_EQ(web::appendMoments(log, &previous, other)->moments.size(), 1u);
}

}  // namespace
}  // namespace kelvo
