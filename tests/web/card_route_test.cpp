/*
 * Tests the server's card image route with a stub renderer in place of real drawing. The stub
 * counts its calls in drawn_ and returns a text body naming the kind, size, number, team and
 * snapshot sequence, so each reply shows which request reached it. start() installs that renderer,
 * or none, and binds a loopback port the system picks; publish() goes through test::publishSample.
 * The tests cover caching per snapshot and size with ETag and 304, parameter checks with their
 * error bodies, a server without a renderer, and a wall game's own path. TearDown stops the server
 * only when a test made one.
 */
#include "web/card_route.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "load_snapshot.h"
#include "loopback_client.h"
#include "published_game.h"
#include "web/content.h"
#include "web/web_server.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::get;

// A server whose card renderer counts its pictures, each naming what it was asked for; it has
// no goal card, as a game without goals.
class CardRoute : public ::testing::Test {
protected:
    void start(bool withCards = true) {
        server_ = std::make_unique<web::WebServer>();
        if (withCards) {
            server_->setCardRenderer(std::make_shared<const web::CardRenderer>(
                [this](const GameSnapshot& game, const CardRequest& request) -> std::string {
                    ++drawn_;
                    // An empty result stands for a card the game does not have; the route answers
                    // it with 404, as AsksThatNameNoCard shows.
                    if (request.kind == CardKind::kGoal) return {};
                    return "PNG " + std::string(cardKindName(request.kind)) + " " +
                           cardSizeName(request.size) + " n" + std::to_string(request.number) +
                           " team" + std::to_string(request.team) + " of snapshot " +
                           std::to_string(game.sequence);
                }));
        }
        // Port 0 lets the system choose a free port; the one actually bound is read from the
        // result.
        const web::StartResult started = server_->start("127.0.0.1", 0);
        ASSERT_TRUE(started) << started.reason;
        port_ = started.port;
    }
    void TearDown() override {
        if (server_) server_->stop();
    }
    SnapshotPtr publish(const GameSnapshot* previous = nullptr) {
        // Passing the previous snapshot makes the new one the next sequence, for example 2 after
        // 1.
        return test::publishSample(*server_, port_, previous);
    }

    std::unique_ptr<web::WebServer> server_;
    unsigned short port_ = 0;
    // The field is atomic because the renderer runs on server threads while the test thread reads
    // the count.
    std::atomic<int> drawn_ = 0;
};

// Drawn once per snapshot and size whoever asks, kept with the snapshot's tag; a rewrite of the
// game draws it anew under a new tag.
TEST_F(CardRoute, DrawnOncePerSnapshotWithItsTag) {
    start();
    const SnapshotPtr first = publish();
    std::vector<std::future<test::Reply>> asked;
    // The eight concurrent requests alternate with and without delay=0; both forms must share one
    // drawing.
    for (int i = 0; i < 8; ++i) {
        asked.push_back(std::async(std::launch::async, [this, i] {
            return get(port_, i % 2 ? "/api/card/final.png?size=1200x630"
                                    : "/api/card/final.png?delay=0&size=1200x630");
        }));
    }
    for (auto& reply : asked) {
        const test::Reply got = reply.get();
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.header("Content-Type"), "image/png");
        // The tag is the snapshot's sequence in quotes.
        EXPECT_EQ(got.header("ETag"), "\"1\"");
        EXPECT_EQ(got.header("Content-Encoding"), "");
        EXPECT_EQ(got.body, "PNG final 1200x630 n0 team1 of snapshot 1");
    }
    // Eight concurrent requests for the same card and size must have drawn it once.
    EXPECT_EQ(drawn_, 1);

    // A matching tag gets 304 without drawing, so drawn_ stays at 1 until the next line.
    EXPECT_EQ(get(port_, "/api/card/final.png?size=1200x630", "If-None-Match: \"1\"\r\n").status,
              304);
    // Without a size the card is 1080x1080, a different picture, which is why it is drawn a second
    // time.
    EXPECT_EQ(get(port_, "/api/card/final.png").body, "PNG final 1080x1080 n0 team1 of snapshot 1");
    EXPECT_EQ(drawn_, 2);

    // Publishing after the first snapshot gives sequence 2, so the old tag 1 no longer matches.
    publish(first.get());
    const test::Reply rewritten =
        get(port_, "/api/card/final.png?size=1200x630", "If-None-Match: \"1\"\r\n");
    EXPECT_EQ(rewritten.status, 200);
    EXPECT_EQ(rewritten.header("ETag"), "\"2\"");
    EXPECT_EQ(rewritten.body, "PNG final 1200x630 n0 team1 of snapshot 2");
    EXPECT_EQ(drawn_, 3);
}

TEST_F(CardRoute, AsksThatNameNoCard) {
    start();
    publish();
    const struct {
        const char* target;
        int status;
        const char* body;
    } cases[] = {
        {"/api/card/lineup.png?team=V&n=0", 200, "PNG lineup 1080x1080 n0 team0 of snapshot 1"},
        {"/api/card/period.png?n=1&size=1080x1920", 200,
         "PNG period 1080x1920 n1 team1 of snapshot 1"},
        {"/api/card/goal.png", 404, "No such card for this game\n"},
        {"/api/card/final.png?size=999x999", 400, nullptr},
        {"/api/card/poster.png", 400, nullptr},
        {"/api/card/goal.png?n=two", 400, nullptr},
        {"/api/card/lineup.png?team=X", 400, nullptr},
        {"/api/card/final.png?delay=601", 400, "delay is 0 to 600 seconds\n"},
        {"/api/card/final.jpg", 404, nullptr},
    };
    for (const auto& c : cases) {
        const test::Reply reply = get(port_, c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        const std::string expected = c.body            ? std::string(c.body)
                                     : c.status == 400 ? web::cardUsage()
                                                       : reply.body;
        EXPECT_EQ(reply.body, expected) << c.target;
    }
}

TEST_F(CardRoute, AServerWithoutARendererHasNoCards) {
    start(false);
    publish();
    // With a snapshot but no renderer, the card route answers 404.
    EXPECT_EQ(get(port_, "/api/card/final.png").status, 404);
}

// A wall's games have their cards under their own path.
TEST_F(CardRoute, AWallGameHasItsCards) {
    // The server is built by hand because the wall must be enabled and the named game published
    // before start, which start() does not allow.
    server_ = std::make_unique<web::WebServer>();
    server_->setCardRenderer(std::make_shared<const web::CardRenderer>(
        [](const GameSnapshot&, const CardRequest& request) {
            return std::string("PNG ") + cardKindName(request.kind);
        }));
    server_->enableWall();
    server_->publishGame("sample", test::loadSnapshot(test::sampleGame()));
    const web::StartResult started = server_->start("127.0.0.1", 0);
    ASSERT_TRUE(started) << started.reason;
    port_ = started.port;
    test::Reply reply;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls for up to 5 seconds, because requests can answer other than 200 until the named game
    // is served.
    do {
        reply = get(port_, "/g/sample/api/card/score.png?size=1200x630");
        if (reply.status != 200) std::this_thread::sleep_for(10ms);
    } while (reply.status != 200 && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "PNG score");
    // In wall mode the root path has no cards; they exist only under the game's own path.
    EXPECT_EQ(get(port_, "/api/card/score.png").status, 404);
}

}  // namespace
}  // namespace kelvo
