/*
 * Checks the route table against a running server. One table covers every route's status, content
 * type, body fragment, tag and caching, along with unknown paths, traversal attempts and wrong
 * methods. Another test ties routes() to publishedFiles, so each route naming a file serves that
 * file's bytes, and RouteTable checks that every fan page id has a view route. Further tests cover
 * HEAD, the 503 before a game, player stat files, a new tag per snapshot and keep-alive.
 * WebServerStart calls start directly for a port in use, a bad address and stop closing
 * connections.
 */
#include "web/routes.h"

#include <algorithm>

#include "feeds/fan_pages.h"
#include "server_fixture.h"
#include "web/folder_publisher.h"

namespace kelvo {
namespace {

using test::get;
using test::Reply;

class Routes : public test::ServerTest {};

struct RouteCase {
    const char* method;
    const char* target;
    const char* headers;
    int status;
    const char* type;  // the start of Content-Type; "" when none is checked
    const char* body;  // a part of the body; "" when none is checked
};

const RouteCase kRoutes[] = {
    {"GET", "/", "", 200, "text/html", "<title>Riverbend Otters vs Hollin Larks, 09/27/2025 at"},
    {"GET", "/?tab=plays", "", 200, "text/html", "<script src=\"live.js\">"},
    {"GET", "/", "", 200, "text/html", "<html data-follow=\"server\" lang=\"en\">"},
    {"GET", "/overlay", "", 200, "text/html", "background: transparent"},
    {"GET", "/live.js", "", 200, "text/javascript", "kelvoFollow"},
    {"GET", "/live.css", "", 200, "text/css", "--home-text"},
    {"GET", "/overlay.js", "", 200, "text/javascript", "goal"},
    {"GET", "/follow.js", "", 200, "text/javascript", "EventSource"},
    {"GET", "/colors.js", "", 200, "text/javascript", "kelvoTeamColors"},
    {"GET", "/matchcentre.js", "", 200, "text/javascript", "kelvoMatchCentre"},
    {"GET", "/api/scoreboard.json", "", 200, "application/json", R"({"Seq":"1",)"},
    {"GET", "/api/vmix.json", "", 200, "application/json", R"([{"Seq":"1",)"},
    {"GET", "/api/scoreboard.xml", "", 200, "application/xml", "<HomeShort>HOL</HomeShort>"},
    {"GET", "/api/scoreboard.csv", "", 200, "text/csv", "Seq,UpdatedAt,Status,Period,"},
    {"GET", "/api/game.json", "", 200, "application/json", R"({"teams":[{"side":"V","id":"RVB")"},
    {"GET", "/api/pages.json", "", 200, "application/json", R"("band":{)"},
    {"GET", "/api/lineups.json", "", 200, "application/json", R"({"lineups":{"gameMinutes":)"},
    {"GET", "/api/timeline.json", "", 200, "application/json", R"({"timeline":[{"type":)"},
    {"GET", "/api/vmix-lineup.json", "", 200, "application/json", "["},
    {"GET", "/api/scoreboard.json", "If-None-Match: \"1\"\r\n", 304, "", ""},
    {"GET", "/api/lineups.json", "If-None-Match: \"1\"\r\n", 304, "", ""},
    {"GET", "/api/timeline.json", "If-None-Match: \"1\"\r\n", 304, "", ""},
    {"GET", "/api/vmix-lineup.json", "If-None-Match: \"1\"\r\n", 304, "", ""},
    {"GET", "/api/scoreboard.json", "If-None-Match: \"0\"\r\n", 200, "application/json", "HOL"},
    {"GET", "/api/player.json?team=H&uni=9", "", 200, "application/json",
     R"("uni":"9","caption":"#9 - Ann Lee")"},
    {"GET", "/api/player.json?uni=1&team=V", "", 200, "application/json", "Dorn, Pia"},
    {"GET", "/api/player.json?team=H&uni=77", "", 404, "application/json", "Could not locate"},
    {"GET", "/api/player.json?team=X&uni=9", "", 400, "text/plain", "team=V or team=H"},
    {"GET", "/api/player.json?team=H&uni=..%2F..%2Fetc", "", 400, "text/plain", ""},
    {"GET", "/api/player.json?team=H&uni=12345", "", 400, "text/plain", ""},
    {"GET", "/api/player.json", "", 400, "text/plain", ""},
    {"GET", "/nothing", "", 404, "text/plain", "Not found"},
    {"GET", "/../../etc/passwd", "", 404, "", ""},
    {"GET", "/live.js/../../CMakeLists.txt", "", 404, "", ""},
    {"GET", "/index.html", "", 404, "", ""},
    {"POST", "/", "Content-Length: 0\r\n", 405, "text/plain", ""},
    {"DELETE", "/api/scoreboard.json", "", 405, "", ""},
    {"PUT", "/nothing", "Content-Length: 0\r\n", 404, "", ""},
};

TEST_F(Routes, EveryRouteAnswersWithItsTypeTagAndCaching) {
    publishSample();
    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const Reply reply = get(port_, c.target, c.headers, c.method);
        EXPECT_EQ(reply.status, c.status);
        // rfind with position 0 tests for a prefix, so an empty type always passes, as does an
        // empty body fragment with find.
        EXPECT_EQ(reply.header("Content-Type").rfind(c.type, 0), 0u) << reply.head;
        EXPECT_NE(reply.body.find(c.body), std::string::npos) << reply.body.substr(0, 300);
        // Every reply, error statuses included, must carry tag "1" and max-age=1.
        EXPECT_EQ(reply.header("ETag"), "\"1\"");
        EXPECT_EQ(reply.header("Cache-Control"), "max-age=1");
        if (c.status == 405) {
            EXPECT_EQ(reply.header("Allow"), "GET, HEAD");
        }
    }
}

// One table names the routes: each file a published folder holds is a route the server answers
// with the same bytes, the pages but for where they follow the game from.
TEST_F(Routes, EachPublishedFileIsTheDocumentServedAtItsRoute) {
    const SnapshotPtr sample = publishSample();
    const std::vector<web::PublishedFile> files = web::publishedFiles(sample, WebColors{});
    std::size_t checked = 0;
    for (const web::Route& route : web::routes()) {
        // Skips routes with no file and routes without the kGameSide bit.
        if (route.file.empty() || !(route.sides & web::kGameSide)) continue;
        SCOPED_TRACE(std::string(route.path));
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const auto& f) { return f.name == route.file; });
        ASSERT_NE(file, files.end());
        std::string served = get(port_, std::string(route.path)).body;
        // 13 is the length of data-follow=", so the 6 characters of server are replaced with
        // files, which is the published folder's setting.
        const std::size_t slot = served.find("data-follow=\"server\"");
        if (slot != std::string::npos) served.replace(slot + 13, 6, "files");
        EXPECT_EQ(served, file->bytes);
        ++checked;
    }
    // The rest are the players' documents, which change with the game's roster.
    EXPECT_EQ(checked + std::count_if(files.begin(), files.end(),
                                      [](const auto& f) { return f.name.starts_with("player-"); }),
              files.size());
}

// The live page's pages are rendered together with the view: every one of them has its route.
TEST(RouteTable, EveryFanPageHasItsRoute) {
    for (const std::string_view id : kFanPageIds) {
        // For example "summary" gives kPageRoutePrefix followed by summary.json.
        const std::string path = std::string(web::kPageRoutePrefix).append(id) + ".json";
        const web::Route* route = web::findRoute(path, false);
        ASSERT_NE(route, nullptr) << path;
        EXPECT_EQ(route->kind, web::RouteKind::kView);
        EXPECT_EQ(route->file, "page-" + std::string(id) + ".json");
    }
}

TEST_F(Routes, HeadGivesTheLengthOfGetWithoutTheBody) {
    publishSample();
    for (const char* target : {"/", "/api/game.json", "/api/scoreboard.csv"}) {
        SCOPED_TRACE(target);
        const Reply full = get(port_, target);
        const Reply head = get(port_, target, "", "HEAD");
        EXPECT_EQ(head.status, 200);
        EXPECT_EQ(head.body, "");
        // HEAD must report the byte length of the GET body while sending none.
        EXPECT_EQ(head.header("Content-Length"), std::to_string(full.body.size()));
    }
}

TEST_F(Routes, HeadOfTheEventStreamAnswersAndDoesNotStayOpen) {
    publishSample();
    test::LoopbackClient client(port_);
    ASSERT_TRUE(
        client.send("HEAD /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    // An empty mark reads until the peer closes, so the server must end the connection after the
    // head instead of keeping the stream open.
    const std::string& reply = client.readUntil("", std::chrono::seconds(5));
    EXPECT_TRUE(client.closedByPeer());
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find("\r\nContent-Type: text/event-stream\r\n"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "");
}

TEST_F(Routes, FeedsWaitForTheFirstGameWhileThePagesAreServed) {
    // The pages answer before any game, feeds answer 503 with Retry-After 1, and an unknown api
    // path is 404.
    EXPECT_EQ(get(port_, "/").status, 200);
    EXPECT_EQ(get(port_, "/overlay").status, 200);
    const Reply feed = get(port_, "/api/scoreboard.json");
    EXPECT_EQ(feed.status, 503);
    EXPECT_EQ(feed.header("Retry-After"), "1");
    EXPECT_EQ(get(port_, "/api/nothing").status, 404);
}

TEST_F(Routes, ThePlayerDocumentWaitsForTheGameAndAddsTheSeasonFiles) {
    EXPECT_EQ(get(port_, "/api/player.json?team=H&uni=9").status, 503);
    PlayerStatPaths paths;
    paths.season[kHome] = KELVO_SOURCE_DIR "/samples/hseas.xml";
    // The season stats for the home side are set before the game, and the player document must
    // then include the season row.
    server_.setStatFiles(readPlayerStatFiles(paths, nullptr));
    publishSample();
    const Reply player = get(port_, "/api/player.json?team=H&uni=9");
    EXPECT_EQ(player.status, 200);
    EXPECT_NE(player.body.find("Season     8   3     19"), std::string::npos) << player.body;
}

TEST_F(Routes, ANewSnapshotChangesTheTagAndTheFeeds) {
    const SnapshotPtr first = publishSample();
    publishSample(first.get());
    // The old tag "1" no longer matches, so the full document comes with tag "2" and Seq 2.
    const Reply reply = get(port_, "/api/scoreboard.json", "If-None-Match: \"1\"\r\n");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("ETag"), "\"2\"");
    EXPECT_NE(reply.body.find(R"("Seq":"2")"), std::string::npos);
}

TEST_F(Routes, KeepAliveAnswersSeveralRequestsOnOneConnection) {
    publishSample();
    test::LoopbackClient client(port_);
    // Three requests on one connection, clearing between them so that each readUntil sees only its
    // own reply.
    for (int i = 0; i < 3; ++i) {
        client.clear();
        ASSERT_TRUE(client.send("GET /api/scoreboard.csv HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_NE(client.readUntil("\r\n\r\n", std::chrono::seconds(5)).find("HTTP/1.1 200 OK"),
                  std::string::npos);
    }
}

TEST(WebServerStart, APortInUseGivesAReasonAndTheOtherServerGoesOn) {
    web::WebServer first;
    const web::StartResult started = first.start("127.0.0.1", 0);
    ASSERT_TRUE(started) << started.reason;
    EXPECT_EQ(started.description(), "listening on 127.0.0.1:" + std::to_string(started.port));
    web::WebServer second;
    // Binding the port the first server holds must fail with kPortInUse and leave the second
    // server not running, while the first still answers.
    const web::StartResult refused = second.start("127.0.0.1", started.port);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.status, web::StartResult::Status::kPortInUse);
    EXPECT_EQ(refused.reason, "Port " + std::to_string(started.port) + " is in use");
    EXPECT_EQ(refused.description(), refused.reason);
    EXPECT_FALSE(second.running());
    EXPECT_EQ(get(started.port, "/").status, 200);
}

TEST(WebServerStart, ABadAddressIsRefusedWithItsName) {
    web::WebServer server;
    const web::StartResult refused = server.start("not-an-address", 0);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.status, web::StartResult::Status::kBadAddress);
    // The reason names the address that was refused.
    EXPECT_EQ(refused.reason, "Not an address to serve on: not-an-address");
}

TEST(WebServerStart, StopClosesEveryConnection) {
    web::WebServer server;
    const web::StartResult started = server.start("127.0.0.1", 0);
    ASSERT_TRUE(started);
    test::LoopbackClient idle(started.port);
    test::LoopbackClient events(started.port);
    ASSERT_TRUE(events.send("GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Waiting for the retry line makes the event stream open before stop is called.
    events.readUntil("retry:", std::chrono::seconds(5));
    server.stop();
    // Each read ends only when the server closes that connection, which closedByPeer then
    // confirms.
    idle.readUntil("", std::chrono::seconds(5));
    events.readUntil("", std::chrono::seconds(5));
    EXPECT_TRUE(idle.closedByPeer());
    EXPECT_TRUE(events.closedByPeer());
    EXPECT_FALSE(server.running());
}

}  // namespace
}  // namespace kelvo
