/*
 * Tests parsePushUrl and PushQueue. URLs must be plain http with a host and an optional port from
 * 1 to 65535, defaulting to "80", and a target defaulting to "/". User info, unbracketed IPv6, and
 * spaces or line breaks in the target are refused. The queue tests add events per target channel
 * and drain them with take(). Moments keep their order, only the newest snapshot waits, channels
 * take turns, and giveBack returns a failed message unless a newer snapshot replaced it.
 */
#include "web/push_queue.h"

#include <gtest/gtest.h>

namespace kelvo::web {
namespace {

struct UrlCase {
    const char* text;
    bool ok;
    const char* host;
    const char* port;
    const char* target;
};

const UrlCase kUrls[] = {
    {"http://127.0.0.1:8081/pub/game", true, "127.0.0.1", "8081", "/pub/game"},
    {"http://localhost/pub/g-1?x=1", true, "localhost", "80", "/pub/g-1?x=1"},
    {"http://[::1]:9000/pub", true, "::1", "9000", "/pub"},
    {"http://nchan.local", true, "nchan.local", "80", "/"},
    {"https://127.0.0.1/pub", false, "", "", ""},
    {"127.0.0.1:8081/pub", false, "", "", ""},
    {"http://:8081/pub", false, "", "", ""},
    {"http://host:0/pub", false, "", "", ""},
    {"http://host:65536/pub", false, "", "", ""},
    {"http://host:80x/pub", false, "", "", ""},
    {"http://user@host/pub", false, "", "", ""},
    {"http://::1/pub", false, "", "", ""},
    {"http://host/pub game", false, "", "", ""},
    {"http://host/pub\r\nX: 1", false, "", "", ""},
};

TEST(PushUrl, Addresses) {
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.text);
        const auto url = parsePushUrl(c.text);
        ASSERT_EQ(url.has_value(), c.ok);
        if (!url) continue;
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
        EXPECT_EQ(url->text, c.text);
    }
}

// Snapshot events are named "game" and carry true as their fourth field, where moments carry
// false.
StreamEvent snapshot(std::uint64_t id) {
    return {id, "game", "{\"seq\":" + std::to_string(id) + "}", true};
}

StreamEvent moment(std::uint64_t id) {
    return {id, "moment", "{}", false};
}

// What take() gives until the queue is empty, as "target name id" words.
std::vector<std::string> drain(PushQueue& queue) {
    std::vector<std::string> taken;
    while (auto message = queue.take())
        taken.push_back(message->target + " " + message->event.name + " " +
                        std::to_string(message->event.id));
    EXPECT_TRUE(queue.empty());
    return taken;
}

TEST(PushQueue, OnlyTheNewestSnapshotWaitsAndMomentsGoBeforeIt) {
    PushQueue queue;
    // Snapshots 2 and 3 are replaced by 4, while moments 2 and 4 both stay and go before it.
    queue.add("/a", {moment(2), snapshot(2)});
    queue.add("/a", {snapshot(3)});
    queue.add("/a", {moment(4), snapshot(4)});
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"/a moment 2", "/a moment 4", "/a game 4"}));
}

TEST(PushQueue, ChannelsTakeTurns) {
    PushQueue queue;
    queue.add("/a", {moment(1), moment(2), snapshot(2)});
    queue.add("/b", {snapshot(7)});
    // /a's first moment goes first, then /b's only message, then the rest of /a.
    EXPECT_EQ(drain(queue),
              (std::vector<std::string>{"/a moment 1", "/b game 7", "/a moment 2", "/a game 2"}));
}

TEST(PushQueue, MomentsBeyondTheBoundDropTheOldest) {
    PushQueue queue;
    // Five more moments than the bound, so the oldest five (ids 1 to 5) are dropped and the first
    // taken is 6.
    for (std::uint64_t id = 1; id <= PushQueue::kMaxWaitingPerChannel + 5; ++id)
        queue.add("/a", {moment(id)});
    const std::vector<std::string> taken = drain(queue);
    ASSERT_EQ(taken.size(), PushQueue::kMaxWaitingPerChannel);
    EXPECT_EQ(taken.front(), "/a moment 6");
    EXPECT_EQ(taken.back(), "/a moment " + std::to_string(PushQueue::kMaxWaitingPerChannel + 5));
}

TEST(PushQueue, AFailedMessageGoesBackUnlessANewerSnapshotWaits) {
    PushQueue queue;
    queue.add("/a", {snapshot(1)});
    auto failed = queue.take();
    ASSERT_TRUE(failed);
    // With nothing newer waiting, the failed snapshot returns and is taken again.
    queue.giveBack(*failed);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"/a game 1"}));

    queue.add("/a", {snapshot(1)});
    failed = queue.take();
    queue.add("/a", {snapshot(2)});
    // Snapshot 2 is already waiting, so the failed snapshot 1 is dropped.
    queue.giveBack(*failed);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"/a game 2"}));

    queue.add("/a", {moment(1)});
    failed = queue.take();
    queue.add("/b", {snapshot(5)});
    queue.add("/a", {moment(2)});
    // The failed moment returns ahead of moment 2 on /a, and /b still takes its turn between them.
    queue.giveBack(*failed);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"/a moment 1", "/b game 5", "/a moment 2"}));
}

}  // namespace
}  // namespace kelvo::web
