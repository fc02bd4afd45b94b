/*
 * Drives the per-page JSON routes, the view stream, compression and the favicon through the
 * ServerTest fixture's running server. Each test publishes the sample game first, except the one
 * that checks the 503 before any game. Publishing it again with the first snapshot as previous
 * moves the sequence, and so the view's tag, from 1 to 2. gunzip undoes the server's gzip so that
 * a compressed body can be compared with the plain reply for the same target.
 */
#include <zlib.h>

#include "server_fixture.h"

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::get;
using test::LoopbackClient;
using test::Reply;

// Each id is served at /api/page/<id>.json, and its body must hold {"id":" followed by that id.
constexpr const char* kPages[] = {"general", "summary", "team",   "home",
                                  "visitor", "plays",   "scoring"};

std::string pageRoute(std::string_view id) {
    return "/api/page/" + std::string(id) + ".json";
}

// Inflates a whole gzip body. It returns an empty string if zlib cannot start, and "not gzip" when
// the stream does not reach its end, so a failed decode shows up as a mismatch against the plain
// body.
std::string gunzip(const std::string& packed) {
    z_stream zs{};
    // Adding 16 to the 15 window bits makes zlib expect a gzip header and trailer rather than a
    // bare zlib stream.
    if (inflateInit2(&zs, 15 + 16) != Z_OK) return {};
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int result = Z_OK;
    // Each pass refills the 16384-byte chunk and appends what inflate wrote. Z_STREAM_END, or any
    // error code, ends the loop.
    while (result == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        result = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
    }
    inflateEnd(&zs);
    return result == Z_STREAM_END ? out : std::string("not gzip");
}

class LivePageRoutes : public test::ServerTest {};

// A page keeps its tag while its bytes stay, so a page that holds it fetches nothing new.
TEST_F(LivePageRoutes, EachPageHasItsOwnTagThatOutlivesTheSnapshot) {
    const SnapshotPtr first = publishSample();
    std::map<std::string, std::string> tags;
    for (const char* id : kPages) {
        SCOPED_TRACE(id);
        const Reply reply = get(port_, pageRoute(id));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type").rfind("application/json", 0), 0u);
        EXPECT_NE(reply.body.find(std::string(R"({"id":")") + id), std::string::npos);
        tags[id] = reply.header("ETag");
        // 18 characters are two quotes around 16, and those 16 must appear in the view body below.
        EXPECT_EQ(tags[id].size(), 18u);
    }
    // Republishing the same sample changes the view's tag to "2", but each page's bytes, and so
    // its tag, stay, and the old tag still earns 304.
    publishSample(first.get());
    const Reply view = get(port_, "/api/view.json");
    EXPECT_EQ(view.header("ETag"), "\"2\"");
    for (const char* id : kPages) {
        SCOPED_TRACE(id);
        EXPECT_EQ(get(port_, pageRoute(id), "If-None-Match: " + tags[id] + "\r\n").status, 304);
        // The view names every page by its tag without the quotes, which is how a page that keeps
        // its bytes is fetched nothing new.
        EXPECT_NE(view.body.find(tags[id].substr(1, 16)), std::string::npos);
    }
    EXPECT_EQ(get(port_, "/api/page/nothing.json").status, 404);
}

TEST_F(LivePageRoutes, BeforeTheFirstGameThePagesAnswerUnavailable) {
    // With nothing published, both the view and a page answer 503 rather than an empty document.
    EXPECT_EQ(get(port_, "/api/view.json").status, 503);
    EXPECT_EQ(get(port_, pageRoute("summary")).status, 503);
}

TEST_F(LivePageRoutes, TextsAreGzippedForClientsThatAcceptIt) {
    publishSample();
    const struct {
        const char* accept;
        bool gzip;
    } cases[] = {
        {"", false},
        {"Accept-Encoding: gzip\r\n", true},
        {"Accept-Encoding: br, gzip, deflate\r\n", true},
        {"Accept-Encoding: gzip;q=0.5\r\n", true},
        {"Accept-Encoding: gzip;q=0\r\n", false},
        {"Accept-Encoding: *\r\n", true},
        {"Accept-Encoding: identity\r\n", false},
    };
    // Covers a page, the game document, the script and the root page. plain is the uncompressed
    // reference for each.
    for (const char* target : {"/api/page/plays.json", "/api/game.json", "/live.js", "/"}) {
        const Reply plain = get(port_, target);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(target) + " " + c.accept);
            const Reply reply = get(port_, target, c.accept);
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(reply.header("Vary"), "Accept-Encoding");
            EXPECT_EQ(reply.header("Content-Encoding"), c.gzip ? "gzip" : "");
            // A gzip reply must decode to exactly the plain bytes and come out smaller. q=0 and
            // identity must leave the body uncompressed, while * counts as gzip.
            EXPECT_EQ(c.gzip ? gunzip(reply.body) : reply.body, plain.body);
            if (c.gzip) {
                EXPECT_LT(reply.body.size(), plain.body.size());
            }
        }
    }
    // A small answer goes as it is.
    const Reply small = get(port_, "/api/scoreboard.csv", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(small.header("Content-Encoding"), "");
}

TEST_F(LivePageRoutes, TheLivePagesStreamCarriesTheViewNotTheGame) {
    const SnapshotPtr first = publishSample();
    LoopbackClient client(port_);
    // ?view selects the view stream instead of the game stream.
    client.send("GET /api/events?view HTTP/1.1\r\nHost: x\r\n\r\n");
    client.readUntil("retry: 2000\n\n", 5s);
    // The first event may come in the same read as the head.
    client.dropThrough("retry: 2000\n\n");
    const std::string event = client.readUntil("\n\n", 5s);
    // The first event carries id 1 and a view payload whose seq is 1.
    EXPECT_EQ(event.rfind("id: 1\nevent: view\ndata: {\"seq\":1,", 0), 0u) << event;
    const std::size_t game = get(port_, "/api/pages.json").body.size();
    // The view event must be under a quarter of the size of /api/pages.json.
    EXPECT_LT(event.size() * 4, game);
    // Clearing the buffer leaves the next readUntil to find only the event for snapshot 2.
    client.clear();
    publishSample(first.get());
    EXPECT_EQ(client.readUntil("\n\n", 5s).rfind("id: 2\nevent: view\n", 0), 0u);
}

TEST_F(LivePageRoutes, TheFaviconIsServed) {
    const Reply reply = get(port_, "/favicon.svg");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "image/svg+xml");
    EXPECT_NE(reply.body.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace kelvo
