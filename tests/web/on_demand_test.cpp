/*
 * Checks that WebServer renders documents only when asked and shares each render among concurrent
 * clients. The OnDemand fixture starts a server whose render hook counts renders and compressions
 * by route under a mutex, because the hook is called from server threads. Tests publish through
 * publishSample, which waits until the view serves the new sequence, then fire concurrent requests
 * and compare the counts. Sleeps age snapshots past a delay, so delayed requests and the history
 * cap can be checked.
 */
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "load_snapshot.h"
#include "loopback_client.h"
#include "published_game.h"
#include "web/content.h"
#include "web/server_limits.h"
#include "web/web_server.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::get;

// Sent by half of the concurrent clients and by the gzip requests below.
constexpr std::string_view kGzip = "Accept-Encoding: gzip\r\n";

// A server that counts the documents its workers render and compress, by route.
class OnDemand : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which is read back from StartResult. A failed start
    // stops the test through ASSERT_TRUE.
    void start(web::ServerLimits limits = {}) {
        server_ = std::make_unique<web::WebServer>(WebColors{}, limits);
        server_->setRenderHook([this](std::string_view route, bool compressed) {
            std::lock_guard lock(mutex_);
            // compressed chooses which map to increment for this route.
            ++(compressed ? compressed_ : rendered_)[std::string(route)];
        });
        const web::StartResult started = server_->start("127.0.0.1", 0);
        ASSERT_TRUE(started) << started.reason;
        port_ = started.port;
    }
    void TearDown() override {
        if (server_) server_->stop();
    }
    SnapshotPtr publish(const GameSnapshot* previous = nullptr) {
        return test::publishSample(*server_, port_, previous);
    }
    int rendered(const std::string& route) {
        std::lock_guard lock(mutex_);
        return rendered_[route];
    }
    int compressed(const std::string& route) {
        std::lock_guard lock(mutex_);
        return compressed_[route];
    }
    // Many clients at once, half of them taking gzip.
    std::vector<test::Reply> askTogether(const std::string& target, int clients) {
        std::vector<std::future<test::Reply>> asked;
        for (int i = 0; i < clients; ++i) {
            // target is captured by value, so each task owns its copy. Even-numbered clients ask
            // for gzip.
            asked.push_back(std::async(std::launch::async, [this, target, i] {
                return get(port_, target, i % 2 == 0 ? kGzip : std::string_view());
            }));
        }
        std::vector<test::Reply> replies;
        // reply.get() blocks until that client's request finishes.
        for (auto& reply : asked) replies.push_back(reply.get());
        return replies;
    }

    std::unique_ptr<web::WebServer> server_;
    unsigned short port_ = 0;
    std::mutex mutex_;
    std::map<std::string, int> rendered_;
    std::map<std::string, int> compressed_;
};

TEST_F(OnDemand, ADocumentIsRenderedOncePerSnapshotAndOnlyWhenAsked) {
    start();
    const SnapshotPtr first = publish();
    // Publishing alone must render nothing.
    EXPECT_EQ(rendered("/api/game.json"), 0);
    EXPECT_EQ(rendered("/api/scoreboard.xml"), 0);
    EXPECT_EQ(rendered("/"), 0);

    const std::vector<test::Reply> replies = askTogether("/api/game.json", 12);
    // Twelve simultaneous requests, six of them taking gzip, must lead to exactly one render and
    // one compression.
    EXPECT_EQ(rendered("/api/game.json"), 1);
    EXPECT_EQ(compressed("/api/game.json"), 1);
    EXPECT_EQ(rendered("/api/scoreboard.xml"), 0);
    const web::ContentPtr expected = web::renderContent(first, WebColors{});
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replies[i].status, 200);
        EXPECT_EQ(replies[i].header("ETag"), "\"1\"");
        EXPECT_EQ(replies[i].header("Vary"), "Accept-Encoding");
        EXPECT_EQ(replies[i].header("Content-Encoding"), i % 2 == 0 ? "gzip" : "");
        // Only the plain replies are compared byte for byte with a fresh renderContent of the same
        // snapshot.
        if (i % 2 != 0) {
            EXPECT_EQ(replies[i].body, expected->document("/api/game.json").resource->body);
        }
    }

    // A new snapshot must render the document again, bringing the count to 2.
    publish(first.get());
    askTogether("/api/game.json", 4);
    EXPECT_EQ(rendered("/api/game.json"), 2);
}

// The page names the game in its title, so it is the snapshot's; its script is shared.
TEST_F(OnDemand, FilesThatDoNotNameTheGameAreRenderedOnceForEverySnapshot) {
    start();
    const SnapshotPtr first = publish();
    get(port_, "/live.js", kGzip);
    get(port_, "/");
    publish(first.get());
    // The script carries the new snapshot's tag "2" while it is rendered and compressed only once
    // in all; the root page is rendered once per snapshot.
    EXPECT_EQ(get(port_, "/live.js", kGzip).header("ETag"), "\"2\"");
    get(port_, "/");
    EXPECT_EQ(rendered("/live.js"), 1);
    EXPECT_EQ(compressed("/live.js"), 1);
    EXPECT_EQ(rendered("/"), 2);
}

TEST_F(OnDemand, ADelayedRequestGetsTheOlderSnapshotRenderedOnce) {
    start();
    const SnapshotPtr first = publish();
    // The 2.2 s sleep makes the first snapshot older than both 1 s and 2 s when the delayed
    // requests arrive, so delay=1 and delay=2 show it. No delay, or delay=0, shows the second.
    std::this_thread::sleep_for(2200ms);
    const SnapshotPtr second = publish(first.get());
    const struct {
        const char* target;
        const SnapshotPtr* shown;
    } cases[] = {
        {"/api/scoreboard.csv?delay=2", &first},
        {"/api/scoreboard.csv?delay=1", &first},
        {"/api/scoreboard.csv", &second},
        {"/api/scoreboard.csv?delay=0", &second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const test::Reply reply = get(port_, c.target);
        const web::ContentPtr expected = web::renderContent(*c.shown, WebColors{});
        EXPECT_EQ(reply.header("ETag"), expected->etag);
        EXPECT_EQ(reply.body, expected->document("/api/scoreboard.csv").resource->body);
    }
    askTogether("/api/game.json?delay=2", 6);
    // The count is kept under the route without its query, and six concurrent delayed requests
    // must add only one render.
    EXPECT_EQ(rendered("/api/game.json"), 1);
}

// With room for one snapshot only, the oldest is dropped as the next comes.
TEST_F(OnDemand, TheHistoryCapDropsTheOldestSnapshot) {
    const struct {
        std::size_t bytes;
        const char* etag;
    } cases[] = {{web::kDelayHistoryBytes, "\"1\""}, {1, "\"2\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        web::ServerLimits limits;
        limits.delayHistoryBytes = c.bytes;
        start(limits);
        const SnapshotPtr first = publish();
        // The 1.1 s sleep makes the first snapshot more than 1 s old by the time of the delay=1
        // request.
        std::this_thread::sleep_for(1100ms);
        publish(first.get());
        EXPECT_EQ(get(port_, "/api/scoreboard.json?delay=1").header("ETag"), c.etag);
        // Stops this server before the next case, whose start replaces server_.
        server_->stop();
    }
}

}  // namespace
}  // namespace kelvo
