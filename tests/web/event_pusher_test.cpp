/*
 * Tests EventPusher, which posts rendered game content as events to an HTTP publisher.
 * FakePublisher is a loopback HTTP server whose one thread serves one connection at a time. It
 * splits each request into head and Content-Length body, records the ones it answers below 300
 * together with their connection number, and answers with a settable status after a settable
 * pause. Pushing provides snapshots that follow each other through content() and collects the
 * pusher's log lines under a mutex. The tests cover ordered posts on one kept connection, recovery
 * after failures, a slow publisher during a run of goals, and an absent publisher.
 */
#include "web/event_pusher.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "game_xml.h"
#include "load_snapshot.h"

namespace kelvo::web {
namespace {

using namespace std::chrono_literals;

// A publisher on a loopback port that answers every request with the status it is told, and
// notes each request with the connection it came on.
class FakePublisher {
public:
    struct Request {
        int connection;
        std::string head;
        std::string body;
    };

    FakePublisher() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // Binding port 0 on loopback lets the system pick a port; getsockname reads it back into
        // port_.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // The thread starts last, so listener_ and port_ are set before serve reads them.
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePublisher() {
        // Every wait loop polls with a 20 ms timeout and checks stopping_, so join returns soon
        // after this.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    PushUrl url() const {
        return *parsePushUrl("http://127.0.0.1:" + std::to_string(port_) + "/pub/game");
    }
    // The status is read once per request in answerAll, so a change applies from the next request
    // on.
    void answer(int status) { status_ = status; }
    // Each answer comes this much after its request, as from a busy publisher.
    void answerAfter(std::chrono::milliseconds pause) { pause_ = pause; }
    // Returns a copy under the lock, because the serving thread appends concurrently.
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Connections are numbered from 1 and served one at a time; a second one waits in the listen
    // backlog until the first ends.
    void serve() {
        int connections = 0;
        while (!stopping_) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            answerAll(fd, ++connections);
            ::close(fd);
        }
    }

    // Reads requests one after another until the client closes, or a 5xx answer closes.
    void answerAll(int fd, int connection) {
        std::string buffer;
        while (!stopping_) {
            const std::size_t end = buffer.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (!readMore(fd, buffer)) return;
                continue;
            }
            const std::string head = buffer.substr(0, end + 4);
            const std::size_t at = head.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". The match is case-sensitive with one space,
            // and a head without it has no body.
            const std::size_t length =
                at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
            while (buffer.size() < end + 4 + length) {
                if (!readMore(fd, buffer)) return;
            }
            // The status is captured once, so the recording decision and the answer agree even if
            // answer() changes meanwhile.
            const int status = status_;
            {
                std::lock_guard lock(mutex_);
                // Failed answers are not recorded, so requests() lists only deliveries that
                // succeeded; this is why the failure test expects a single request.
                if (status < 300)
                    requests_.push_back({connection, head, buffer.substr(end + 4, length)});
            }
            // Dropping the consumed bytes leaves any following request at the front of the buffer.
            buffer.erase(0, end + 4 + length);
            std::this_thread::sleep_for(pause_.load());
            // The fixed Content-Length lets the client read the whole reply and keep the
            // connection for its next request.
            const std::string reply =
                "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 2\r\n\r\nok";
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
    }

    bool readMore(int fd, std::string& buffer) {
        // Gives up after 100 polls of 20 ms, about 2 seconds of silence, and also when recv
        // reports a close or an error.
        for (int waited = 0; !stopping_ && waited < 100; ++waited) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0) continue;
            char chunk[65536];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<int> status_{202};
    std::atomic<std::chrono::milliseconds> pause_{std::chrono::milliseconds(0)};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

class Pushing : public ::testing::Test {
protected:
    ContentPtr content() {
        // Each call loads the sample again after the last snapshot, so sequences rise 1, 2, 3 and
        // every content is new.
        previous_ = test::loadSnapshot(test::sampleGame(), previous_.get());
        return renderContent(previous_, WebColors{});
    }
    std::vector<std::string> logged() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    EventPusher::LogSink log() {
        // The sink locks because the pusher calls it from its own thread.
        return [this](const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(text);
        };
    }

    SnapshotPtr previous_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(Pushing, EachEventIsPostedInOrderOnOneKeptConnection) {
    FakePublisher publisher;
    EventPusher pusher(publisher.url(), log());
    pusher.start();
    std::vector<ContentPtr> sent;
    for (int i = 0; i < 3; ++i) {
        sent.push_back(content());
        pusher.offer(sent.back());
        // Waiting after each offer keeps the three from being merged, so all three must be posted.
        ASSERT_TRUE(pusher.waitUntilSent(5s));
    }
    const auto requests = publisher.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const StreamEvent event = streamEvents(*sent[i]).front();
        // All three requests on connection 1 show that the connection was kept.
        EXPECT_EQ(requests[i].connection, 1);
        EXPECT_TRUE(requests[i].head.starts_with("POST /pub/game HTTP/1.1\r\n"));
        EXPECT_NE(requests[i].head.find("X-EventSource-Event: view\r\n"), std::string::npos);
        EXPECT_EQ(requests[i].body, event.data);
        // The page's own event stream sends the same event.
        EXPECT_EQ(sent[i]->viewEvent, eventStreamText(event));
    }
    // A run without failures logs nothing.
    EXPECT_TRUE(logged().empty());
}

TEST_F(Pushing, AfterFailuresOnlyTheNewestSnapshotGoesWithOneLineEachWay) {
    FakePublisher publisher;
    // The publisher fails from the start, so the first offers are retried.
    publisher.answer(503);
    EventPusher pusher(publisher.url(), log());
    pusher.start();
    pusher.offer(content());
    pusher.offer(content());
    // Four first-retry intervals leave time for several failed attempts.
    std::this_thread::sleep_for(EventPusher::kFirstRetry * 4);
    const ContentPtr newest = content();
    pusher.offer(newest);
    std::this_thread::sleep_for(20ms);  // the offer reaches the queue between two retries
    publisher.answer(202);
    ASSERT_TRUE(pusher.waitUntilSent(10s));
    const auto requests = publisher.requests();
    // One recorded request: failed attempts go unrecorded, and the two earlier snapshots were
    // replaced by the newest.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, streamEvents(*newest).front().data);
    const std::string url = publisher.url().text;
    // Several failures still give exactly two lines: one when pushing starts to fail and one when
    // it works again.
    EXPECT_EQ(logged(),
              (std::vector<std::string>{"cannot push to " + url + ": answered 503; retrying",
                                        "pushing to " + url + " again"}));
}

// Goals come faster than the publisher answers: the views in between are skipped, but every
// goal's moment is posted, oldest first, and the newest view last.
TEST_F(Pushing, ASlowPublisherGetsEveryMomentInOrder) {
    constexpr int kGoals = 12;
    FakePublisher publisher;
    // Each answer takes 60 ms while the offers come in a tight loop, so the queue backs up.
    publisher.answerAfter(60ms);
    EventPusher pusher(publisher.url(), log());
    pusher.start();
    const test::TempDir dir;
    SnapshotPtr previous;
    // Declared after the pusher is built, so the pusher still got the fixture's log sink.
    MomentLogPtr log;
    ContentPtr newest;
    std::string scores;
    for (int goals = 0; goals <= kGoals; ++goals) {
        if (goals > 0)
            scores += R"(<score vh="H" prd="2" time="46:)" + std::to_string(10 + goals) +
                      R"(" name="Ann Lee"></score>)";
        const std::string game = test::secondHalfWith(scores, 0, goals).text();
        const SnapshotPtr before = previous;
        previous = test::loadSnapshot(dir.write("game.xml", game), before.get());
        ASSERT_NE(previous, nullptr);
        // appendMoments adds the moments between the snapshot before and the new one, so the log
        // grows by one goal each turn.
        log = appendMoments(log, before.get(), *previous);
        newest = renderContent(previous, WebColors{}, nullptr, log);
        pusher.offer(newest);
    }
    ASSERT_TRUE(pusher.waitUntilSent(20s));
    std::vector<std::string> moments;
    const auto requests = publisher.requests();
    for (const auto& request : requests)
        if (request.head.find("X-EventSource-Event: moment\r\n") != std::string::npos)
            moments.push_back(request.body);
    ASSERT_EQ(moments.size(), std::size_t{kGoals});
    for (int goal = 1; goal <= kGoals; ++goal) {
        SCOPED_TRACE(goal);
        // Goal 3, for example, must carry "clock":"46:13" and "home":3}, which shows the moments
        // arrive oldest first.
        EXPECT_NE(moments[goal - 1].find(R"("clock":"46:)" + std::to_string(10 + goal) + "\""),
                  std::string::npos)
            << moments[goal - 1];
        EXPECT_NE(moments[goal - 1].find(R"("home":)" + std::to_string(goal) + "}"),
                  std::string::npos)
            << moments[goal - 1];
    }
    // 12 moments and 13 views would make 25 requests; fewer means views were skipped.
    EXPECT_LT(requests.size(), std::size_t{2 * kGoals + 1});  // views were skipped
    EXPECT_EQ(requests.back().body, streamEvents(*newest).front().data);
}

TEST_F(Pushing, APublisherThatIsNotThereIsLoggedOnce) {
    PushUrl nowhere;
    {
        // The publisher is destroyed at the end of this block, so nothing listens on its port any
        // more.
        FakePublisher gone;
        nowhere = gone.url();
    }
    EventPusher pusher(nowhere, log());
    pusher.start();
    const ContentPtr game = content();
    for (int i = 0; i < 50; ++i) pusher.offer(game);
    // Posting fails for the whole of three retry intervals.
    EXPECT_FALSE(pusher.waitUntilSent(EventPusher::kFirstRetry * 3));
    // Fifty offers and repeated retries give a single log line.
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_TRUE(logged()[0].starts_with("cannot push to " + nowhere.text + ": "));
    pusher.stop();
}

}  // namespace
}  // namespace kelvo::web
