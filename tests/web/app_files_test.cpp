// The link preview's tags, the web manifest and the app's files, as kelvo-serve answers them.
#include "web/app_files.h"

#include <fstream>

#include "game_xml.h"
#include "server_fixture.h"

namespace kelvo {
namespace {

using test::get;
using test::Reply;

class AppFiles : public test::ServerTest {
protected:
    // Writes the game file, loads it, publishes it and waits until the server serves that
    // sequence, so the next GET cannot race the publish.
    void publishGame(const test::GameXml& game) {
        const std::string path = dir_.file("game.xml");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << game.text();
        // Loading against the previously shown snapshot chains the sequence numbers; the first
        // call passes null.
        SnapshotPtr snapshot = test::loadSnapshot(path, shown_.get());
        ASSERT_TRUE(snapshot);
        shown_ = snapshot;
        server_.publish(snapshot);
        waitForSequence(snapshot->sequence);
    }

    test::TempDir dir_;
    SnapshotPtr shown_;
};

// Finds the exact text property="X" content=" and returns everything up to the next double quote.
// For example, property="og:title" content="Kelvo" gives Kelvo. The value comes back still
// entity-escaped, which is why the expectations contain &#39; and &amp;. A tag with its attributes
// in the other order is not matched.
std::string metaContent(const std::string& page, std::string_view property) {
    const std::string start = "property=\"" + std::string(property) + "\" content=\"";
    const std::size_t at = page.find(start);
    // A visible marker makes a failed expectation show that the tag is absent, rather than empty.
    if (at == std::string::npos) return "(missing)";
    const std::size_t from = at + start.size();
    // With no closing quote, the count is huge and substr takes the rest of the page.
    return page.substr(from, page.find('"', from) - from);
}

// The width and height a PNG's header gives.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
    // Anything shorter than the header, or lacking the signature, gives {0, 0}, so a comparison
    // fails instead of reading past the end.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads four bytes big-endian. For example, the bytes 00 00 00 C0 give 192.
    const auto word = [&png](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(AppFiles, ThePagesPreviewTagsCarryTheLiveScore) {
    const SnapshotPtr sample = publishSample();
    const Reply page = get(port_, "/");
    EXPECT_EQ(metaContent(page.body, "og:description"),
              "Hollin Larks 7, Riverbend Otters 0 \u00b7 Final");
    EXPECT_EQ(metaContent(page.body, "og:title"),
              page.body.substr(page.body.find("<title>") + 7,
                               page.body.find("</title>") - page.body.find("<title>") - 7));
    // The preview image is a relative URL at the 1200x630 size.
    EXPECT_EQ(metaContent(page.body, "og:image"), "api/card/score.png?size=1200x630");
    EXPECT_NE(page.body.find(R"(<meta name="twitter:card" content="summary_large_image">)"),
              std::string::npos);

    const struct {
        const char* name;
        test::GameXml game;
        const char* description;
    } cases[] = {
        {"running", test::secondHalfWith(test::kHomeGoalByLee, 0, 1),
         "Hosts 1, Guests 0 \u00b7 2nd 72&#39;"},
        {"not started", test::GameXml{}, "Hosts 0, Guests 0 \u00b7 Not started"},
        {"markup in a name",
         [] {
             test::GameXml game;
             game.homeName = "Hosts &amp; &quot;Co&quot; &lt;b&gt;";
             return game;
         }(),
         "Hosts &amp; &quot;Co&quot; &lt;b&gt; 0, Guests 0 \u00b7 Not started"},
    };
    // Each case republishes on the same server; publishGame chains it after the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publishGame(c.game);
        EXPECT_EQ(metaContent(get(port_, "/").body, "og:description"), c.description);
    }
}

// Nothing is published here, so the page falls back to its default title and description, and the
// manifest is still served.
TEST_F(AppFiles, BeforeTheFirstGameThePageSaysWhatItIs) {
    const Reply page = get(port_, "/");
    EXPECT_EQ(metaContent(page.body, "og:title"), "Kelvo");
    EXPECT_EQ(metaContent(page.body, "og:description"), "The live game, as it happens.");
    EXPECT_EQ(get(port_, "/manifest.webmanifest").status, 200);
}

TEST_F(AppFiles, TheManifestNamesTheGameInTheHomeTeamsColour) {
    publishSample();
    const Reply manifest = get(port_, "/manifest.webmanifest");
    EXPECT_EQ(manifest.status, 200);
    EXPECT_EQ(manifest.header("Content-Type"), web::kManifestType);
    // Each part is searched as a substring, so key order and other fields are free, but each part
    // must appear exactly as written, without spaces.
    for (
        const char* part :
        {R"("short_name":"HOL v RVB")", R"("start_url":"./")", R"("scope":"./")",
         R"("display":"standalone")", R"("theme_color":"#800000")",
         R"({"src":"app-icon-512.png","sizes":"512x512","type":"image/png","purpose":"maskable"})"}) {
        EXPECT_NE(manifest.body.find(part), std::string::npos) << part << " in " << manifest.body;
    }
}

TEST_F(AppFiles, TheIconsAndScriptsAreServed) {
    const struct {
        const char* route;
        const char* type;
        unsigned size;  // a picture's width and height; 0 for a script
    } files[] = {
        {"/app-icon-192.png", "image/png", 192},
        {"/app-icon-512.png", "image/png", 512},
        {"/apple-touch-icon.png", "image/png", 180},
        {"/sw.js", "text/javascript; charset=utf-8", 0},
        {"/sw-push.js", "text/javascript; charset=utf-8", 0},
        {"/app.js", "text/javascript; charset=utf-8", 0},
        {"/share.js", "text/javascript; charset=utf-8", 0},
        {"/alerts.js", "text/javascript; charset=utf-8", 0},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.route);
        const Reply reply = get(port_, file.route);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type"), file.type);
        // Scripts have no header to check, so only pictures are measured, and each must be square.
        if (file.size != 0) {
            EXPECT_EQ(pngSize(reply.body), std::make_pair(file.size, file.size));
        }
    }
}

}  // namespace
}  // namespace kelvo
