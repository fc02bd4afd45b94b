/*
 * Drives a server with the wall enabled over loopback HTTP. The fixture registers two games before
 * starting, and the tests check the wall's routes, its game list and event stream, and each game's
 * routes and stream under g/ and its id. The server applies published games and gone marks on its
 * own thread, so tests poll or read streams against deadlines instead of checking at once. The
 * wall sequence counts changes across all games: the two publishGame calls in SetUp bring it to 2,
 * and each later change adds one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "load_snapshot.h"
#include "loopback_client.h"
#include "web/web_server.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::get;
using test::LoopbackClient;

// A server with a wall and two games: "cup-final" with the sample, "semi" not read yet.
class Wall : public ::testing::Test {
protected:
    // The wall is enabled and both games are registered before start, so the first request already
    // sees them; semi gets no snapshot, which leaves it waiting.
    void SetUp() override {
        server_.enableWall();
        sample_ = test::loadSnapshot(test::sampleGame());
        server_.publishGame("cup-final", sample_);
        server_.publishGame("semi", nullptr);
        // Port 0 lets the system pick a free port; the port actually bound comes back in the
        // result.
        const web::StartResult started = server_.start("127.0.0.1", 0);
        ASSERT_TRUE(started) << started.reason;
        port_ = started.port;
    }
    void TearDown() override { server_.stop(); }

    // Sends a GET by hand on a connection that stays open. Any extra headers must each end in
    // CRLF, because the blank line ending the request follows them. It reads up to the stream's
    // retry line, so later reads see only what comes after it.
    std::unique_ptr<LoopbackClient> listen(std::string_view target, std::string_view headers = {}) {
        auto client = std::make_unique<LoopbackClient>(port_);
        client->send("GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n" +
                     std::string(headers) + "\r\n");
        EXPECT_NE(client->readUntil("retry: 2000\n\n", 5s).find("text/event-stream"),
                  std::string::npos);
        return client;
    }

    web::WebServer server_;
    SnapshotPtr sample_;
    unsigned short port_ = 0;
};

TEST_F(Wall, RoutesOfTheWallAndOfEachGame) {
    const struct {
        const char* target;
        int status;
        const char* body;  // a part of the body; "" when none is checked
    } cases[] = {
        {"/", 200, ""},
        {"/api/games.json", 200, R"({"seq":2,"games":[{"id":"cup-final","href":"g/cup-final/",)"},
        {"/live.css", 200, "--home-text"},
        {"/live.js", 200, "kelvoFollow"},
        {"/matchcentre.js", 200, "kelvoMatchCentre"},
        {"/g/cup-final/", 200, "<title>Riverbend Otters vs Hollin Larks"},
        {"/g/cup-final/overlay", 200, "background: transparent"},
        // A game's page links to its files beside it.
        {"/g/cup-final/colors.js", 200, "kelvoTeamColors"},
        {"/g/cup-final/live.css", 200, "--home-text"},
        {"/colors.js", 200, "kelvoTeamColors"},
        {"/g/cup-final/wall.js", 404, "Not found"},
        {"/g/cup-final/api/scoreboard.json", 200, R"({"Seq":"1",)"},
        {"/g/cup-final/api/lineups.json", 200, R"({"lineups":)"},
        {"/g/cup-final/api/timeline.json?delay=5", 200, R"({"timeline":)"},
        {"/g/cup-final/api/vmix-lineup.json", 200, "["},
        {"/api/lineups.json", 404, "Not found"},
        {"/g/cup-final/api/player.json?team=H&uni=9", 200, R"("caption":"#9 - Ann Lee")"},
        {"/g/cup-final/api/pages.json?delay=5", 200, R"("band":{)"},
        {"/g/semi/", 200, "<title>Kelvo"},
        {"/g/semi/api/scoreboard.json", 503, "No game loaded yet"},
        {"/g/final/", 404, "Not found"},
        {"/g/Cup-Final/", 404, "Not found"},
        {"/g/../api/games.json", 404, "Not found"},
        {"/g//", 404, "Not found"},
        {"/overlay", 404, "Not found"},
        {"/api/scoreboard.json", 404, "Not found"},
        {"/g/cup-final/nothing", 404, "Not found"},
    };
    // An empty expected body always passes, since finding an empty string returns 0.
    for (const auto& c : cases) {
        const test::Reply reply = get(port_, c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.target << "\n" << reply.body;
    }
}

TEST_F(Wall, AGamePathWithoutItsSlashMovesToIt) {
    // The redirect adds the slash and keeps the query string.
    const test::Reply reply = get(port_, "/g/cup-final?delay=3");
    EXPECT_EQ(reply.status, 301);
    EXPECT_EQ(reply.header("Location"), "/g/cup-final/?delay=3");
}

TEST_F(Wall, TheListNamesEveryGameAndChangesWithThem) {
    const std::string before = get(port_, "/api/games.json").body;
    EXPECT_NE(before.find(R"({"id":"semi","href":"g/semi/","seq":0,"state":"waiting")"),
              std::string::npos)
        << before;
    // The change is applied on the server's thread, so the list is polled until it shows the game
    // gone or five seconds pass.
    server_.setGameGone("semi", true);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::string after;
    while (std::chrono::steady_clock::now() < deadline &&
           (after = get(port_, "/api/games.json").body).find(R"("gone":true)") == std::string::npos)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(after.find(R"({"seq":3,)"), std::string::npos) << after;
    // The list's ETag is w followed by its sequence, so asking with w3 after the third change gets
    // 304.
    EXPECT_EQ(get(port_, "/api/games.json", "If-None-Match: \"w3\"\r\n").status, 304);
}

TEST_F(Wall, TheWallStreamSendsEveryGameThenEachChangedOne) {
    auto client = listen("/api/events");
    // The opening sends one game event per game, cup-final first with id 1; reading on to the
    // blank line finishes semi's event, so clear drops all of the opening.
    const std::string opening = client->readUntil("\"id\":\"semi\"", 5s);
    EXPECT_NE(opening.find("id: 1\nevent: game\ndata: {\"id\":\"cup-final\""), std::string::npos)
        << opening;
    client->readUntil("\n\n", 5s);
    client->clear();
    server_.publishGame("cup-final", test::loadSnapshot(test::sampleGame(), sample_.get()));
    const std::string next = client->readUntil("\n\n", 5s);
    // rfind at position 0 checks that the event starts the text; id 3 is the wall sequence after
    // the third change, and the unchanged semi must not follow within 300 ms.
    EXPECT_EQ(next.rfind("id: 3\nevent: game\ndata: {\"id\":\"cup-final\",", 0), 0u) << next;
    EXPECT_EQ(client->readUntil("\"id\":\"semi\"", 300ms).find("semi"), std::string::npos);
}

TEST_F(Wall, AReconnectingWallHearsOnlyOfGamesChangedSince) {
    // Last-Event-ID 1 marks cup-final's opening event as seen, so only semi, whose event came
    // later, is resent; the marker never appears, so the read collects everything sent in 500 ms.
    auto client = listen("/api/events", "Last-Event-ID: 1\r\n");
    const std::string text = client->readUntil("never", 500ms);
    EXPECT_NE(text.find("\"id\":\"semi\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"id\":\"cup-final\""), std::string::npos) << text;
}

TEST_F(Wall, EachGameHasItsOwnStream) {
    // Each game's stream numbers its events by that game's snapshots, so the republished cup-final
    // arrives as id 2 on its own stream and nothing reaches semi's.
    auto cup = listen("/g/cup-final/api/events?view");
    EXPECT_NE(cup->readUntil("event: view", 5s).find("event: view"), std::string::npos);
    auto semi = listen("/g/semi/api/events?view");
    semi->clear();
    cup->clear();
    server_.publishGame("cup-final", test::loadSnapshot(test::sampleGame(), sample_.get()));
    const std::string text = cup->readUntil("id: 2\nevent: view", 5s);
    EXPECT_NE(text.find("id: 2\nevent: view"), std::string::npos) << text;
    EXPECT_EQ(semi->readUntil("event:", 300ms).find("event:"), std::string::npos);
}

// Many games keep their history only once a delayed client asks; then a delay works as for one.
TEST_F(Wall, ADelayedClientOfOneGameGetsTheGameAsItWas) {
    // This delayed request starts the game's history while snapshot 1 is current.
    EXPECT_EQ(get(port_, "/g/cup-final/api/scoreboard.json?delay=2").header("ETag"), "\"1\"");
    server_.publishGame("cup-final", test::loadSnapshot(test::sampleGame(), sample_.get()));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until the live feed serves snapshot 2, so the delayed request below comes after the
    // newer snapshot exists.
    while (std::chrono::steady_clock::now() < deadline &&
           get(port_, "/g/cup-final/api/scoreboard.json").header("ETag") != "\"2\"")
        std::this_thread::sleep_for(10ms);
    // Less than two seconds have passed since snapshot 2 arrived, so the delayed feed still shows
    // snapshot 1.
    EXPECT_EQ(get(port_, "/g/cup-final/api/scoreboard.json?delay=2").header("ETag"), "\"1\"");
}

}  // namespace
}  // namespace kelvo
