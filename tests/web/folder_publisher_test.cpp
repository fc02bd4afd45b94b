/*
 * Checks how a folder publisher turns game snapshots into a folder of static files a web server
 * can serve. Each test starts a publisher on a folder and publishes snapshots loaded from the
 * sample game, sometimes with the home team's id rewritten. It then waits until the publisher has
 * written and looks at names, bytes, inodes, modes and modification times on disk. Some tests call
 * publishedFiles directly to see the bytes a snapshot yields without touching a folder. Other
 * tests cover the start: folders that can't be written, folders holding foreign files, a second
 * publisher in the same folder, and links or files planted before or during a run.
 */
#include "web/folder_publisher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::loadSnapshot;
using test::sampleGame;
using test::TempDir;
using namespace std::chrono_literals;

// Every file one published snapshot leaves in the folder, apart from the marker and the player
// documents. The list is in sorted order, so it can be compared directly with filesIn's sorted
// result.
const std::vector<std::string> kPublished = {"alerts.js",
                                             "app-icon-192.png",
                                             "app-icon-512.png",
                                             "app.js",
                                             "apple-touch-icon.png",
                                             "colors.js",
                                             "favicon.svg",
                                             "follow.js",
                                             "game.json",
                                             "index.html",
                                             "lineups.json",
                                             "live.css",
                                             "live.js",
                                             "manifest.webmanifest",
                                             "matchcentre.js",
                                             "moments.json",
                                             "overlay.html",
                                             "overlay.js",
                                             "page-general.json",
                                             "page-home.json",
                                             "page-plays.json",
                                             "page-scoring.json",
                                             "page-summary.json",
                                             "page-team.json",
                                             "page-visitor.json",
                                             "pages.json",
                                             "scoreboard.csv",
                                             "scoreboard.json",
                                             "scoreboard.xml",
                                             "share.js",
                                             "sw-push.js",
                                             "sw.js",
                                             "timeline.json",
                                             "view.json",
                                             "vmix-lineup.json",
                                             "vmix.json"};

// What the folder holds besides the publisher's marker and the players' documents (one for each
// named player).
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The marker and the per-player files are left out because their names don't come from a
        // fixed list: the marker belongs to the publisher and the player files depend on the game.
        if (name != web::FolderPublisher::kMarkerName && !name.starts_with("player-"))
            names.push_back(entry.path().filename().string());
    }
    // Sorting makes the result independent of the order the directory lists its entries in.
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const std::filesystem::path& path) {
    // The file is read in binary mode so the bytes match what the publisher wrote, with no
    // line-ending translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The inode tells a replaced file from one left alone.
ino_t inodeOf(const std::filesystem::path& path) {
    struct stat info {};
    // A missing file gives 0. A file that disappears therefore compares as changed against any
    // real inode taken earlier.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Tells why a start failed.
testing::AssertionResult started(const web::PublishStart& start) {
    if (start) return testing::AssertionSuccess();
    // The failure carries the start's own description, so a failed ASSERT shows why the publisher
    // refused the folder.
    return testing::AssertionFailure() << start.description();
}

// Writes a copy of the sample game to the path in game, with every quoted "HOL" replaced by the
// quoted id, and returns that path for loadSnapshot. The 5 passed to replace is the length of
// "\"HOL\"", quotes included. Only quoted occurrences are rewritten.
std::string withHomeId(const std::string& game, std::string_view id) {
    std::string text = contentOf(sampleGame());
    for (std::size_t at = 0; (at = text.find("\"HOL\"", at)) != std::string::npos; at += id.size())
        text.replace(at, 5, "\"" + std::string(id) + "\"");
    std::ofstream(game, std::ios::binary | std::ios::trunc) << text;
    return game;
}

TEST(FolderPublisher, StartWritesThePagesAndEachSnapshotEveryFile) {
    const TempDir dir;
    // Neither "new" nor "publish" exists yet, so a start that succeeds must have created both
    // levels of the folder.
    const std::filesystem::path folder = dir.path() / "new" / "publish";
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(folder.string())));
    // Before the first game: the pages and their scripts, no feed.
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{
                  "alerts.js", "app-icon-192.png", "app-icon-512.png", "app.js",
                  "apple-touch-icon.png", "colors.js", "favicon.svg", "follow.js", "index.html",
                  "live.css", "live.js", "manifest.webmanifest", "matchcentre.js", "overlay.html",
                  "overlay.js", "share.js", "sw-push.js", "sw.js"}));
    // Only after the first snapshot do the feeds, the page documents and the manifest appear
    // alongside the static pages listed above.
    const SnapshotPtr game = loadSnapshot(sampleGame());
    publisher.publish(game);
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    publisher.stop();
    EXPECT_EQ(filesIn(folder), kPublished);  // and no temporary file
    // The scoreboard feed carries the sample's home short name HOL and its home score of 7.
    EXPECT_NE(contentOf(folder / "scoreboard.json").find(R"("HomeShort":"HOL","HomeScore":"7")"),
              std::string::npos);
    EXPECT_EQ(contentOf(folder / "game.json").front(), '{');
}

TEST(FolderPublisher, ADelayWritesEachSnapshotThatMuchLater) {
    const TempDir dir;
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(dir.path().string())));
    // The delay is set after the start and before the publish, and it applies to this snapshot.
    publisher.setDelay(1s);
    const auto published = std::chrono::steady_clock::now();
    publisher.publish(loadSnapshot(sampleGame()));
    // At 300 ms, well short of the 1 s delay, nothing from the snapshot may be on disk yet.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "scoreboard.json"));
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    // waitUntilWritten must not return until the delayed write has happened, so at least the full
    // second has passed since publish was called.
    EXPECT_GE(std::chrono::steady_clock::now() - published, 1s);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "scoreboard.json"));
    // The sample game has no moments, so the moments feed is an object holding an empty list.
    EXPECT_EQ(contentOf(dir.path() / "moments.json"), R"({"moments":[]})");
}

TEST(FolderPublisher, PublishedPagesUseRelativeLinksAndPollTheFiles) {
    // The files are built in memory from one snapshot with default colours; no publisher or folder
    // is involved.
    const std::vector<web::PublishedFile> files =
        web::publishedFiles(loadSnapshot(sampleGame()), WebColors{});
    for (const char* page : {"index.html", "overlay.html"}) {
        SCOPED_TRACE(page);
        const auto found =
            std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.name == page; });
        ASSERT_NE(found, files.end());
        EXPECT_NE(found->bytes.find("<html data-follow=\"files\" lang=\"en\">"), std::string::npos);
        EXPECT_NE(found->bytes.find("<script src=\"follow.js\"></script>"), std::string::npos);
        // No attribute value may start with "/". Links must be relative so the pages work from
        // whatever folder or URL prefix the files are served under.
        EXPECT_EQ(found->bytes.find("=\"/"), std::string::npos) << found->bytes;
    }
}

TEST(FolderPublisher, EachNamedPlayerHasADocumentThePageOpens) {
    const SnapshotPtr game = loadSnapshot(sampleGame());
    const std::vector<web::PublishedFile> files = web::publishedFiles(game, WebColors{});
    std::size_t named = 0;
    for (int team : {kVisitor, kHome}) {
        // A player counts as named when the name has at least one character other than a space.
        // Players with blank names get no document.
        for (const StatLine& player : game->model.players[team])
            named += player.name.view().find_first_not_of(' ') != std::string_view::npos ? 1 : 0;
    }
    std::size_t players = 0;
    for (const web::PublishedFile& file : files) {
        if (!file.name.starts_with("player-")) continue;
        ++players;
        // Every player document is a JSON object.
        EXPECT_EQ(file.bytes.front(), '{') << file.name;
    }
    EXPECT_EQ(players, named);
    const auto lee = std::find_if(files.begin(), files.end(), [](const auto& f) {
        // playerFileName builds the document name from a side letter and a shirt number; "H" and
        // "9" pick the home player numbered 9.
        return f.name == web::playerFileName("H", "9");
    });
    ASSERT_NE(lee, files.end());
    // The caption joins the shirt number and the player's name.
    EXPECT_NE(lee->bytes.find(R"("caption":"#9 - Ann Lee")"), std::string::npos);
    // Before the first game there are no players.
    for (const web::PublishedFile& file : web::publishedFiles(nullptr, WebColors{}))
        EXPECT_FALSE(file.name.starts_with("player-")) << file.name;
}

TEST(FolderPublisher, OnlyFilesWhoseBytesChangedAreReplaced) {
    const TempDir dir;
    const std::string game = dir.file("game.xml");
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(dir.file("publish"))));
    const SnapshotPtr first = loadSnapshot(withHomeId(game, "HOL"));
    publisher.publish(first);
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    // Inodes taken after the first write. A file the publisher replaces gets a new inode; a file
    // left alone keeps its old one.
    std::map<std::string, ino_t> before;
    for (const std::string& name : kPublished)
        before[name] = inodeOf(dir.path() / "publish" / name);

    const SnapshotPtr second = loadSnapshot(withHomeId(game, "HOX"), first.get());
    publisher.publish(second);
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    std::map<std::string, bool> pageChanged;
    const auto firstFiles = web::publishedFiles(first, WebColors{});
    const auto secondFiles = web::publishedFiles(second, WebColors{});
    // Files are paired by index, which assumes publishedFiles yields the same names in the same
    // order for both snapshots.
    for (std::size_t i = 0; i < firstFiles.size(); ++i)
        pageChanged[firstFiles[i].name] = firstFiles[i].bytes != secondFiles[i].bytes;
    for (const std::string& name : kPublished) {
        SCOPED_TRACE(name);
        // The team id is in every feed; the pages' titles hold the team names. A live page's
        // page document holds the id only where it shows it (the Team stats page does not).
        const bool feed =
            name.ends_with(".json") || name.ends_with(".xml") || name.ends_with(".csv");
        // Another home team is another game: its moments start empty, as they were. The
        // line-ups and the timeline name the teams by side only; the app's short name is made of
        // the teams' ids.
        const bool byBytes =
            name.starts_with("page-") || name == "lineups.json" || name == "timeline.json";
        // Works out, for each file, whether a replacement is expected. For example, live.css is
        // not matched by bytes, is neither moments nor the manifest, and is not a feed, so its
        // inode must stay the same. scoreboard.csv is a feed and must get a new inode.
        const bool changed = byBytes                          ? pageChanged[name]
                             : name == "moments.json"         ? false
                             : name == "manifest.webmanifest" ? true
                                                              : feed;
        EXPECT_EQ(inodeOf(dir.path() / "publish" / name) != before[name], changed);
    }
    // The Team stats page document doesn't show the team id, so changing HOL to HOX leaves its
    // bytes alone; the summary document shows the id and changes.
    EXPECT_FALSE(pageChanged["page-team.json"]);
    EXPECT_TRUE(pageChanged["page-summary.json"]);
    EXPECT_NE(contentOf(dir.path() / "publish" / "scoreboard.csv").find("HOX"), std::string::npos);
}

// A web server's tag of a file is its size and modification second: a second version of the same
// size must come in a later second, or readers asking with the first tag would keep it.
TEST(FolderPublisher, VersionsOfAFileComeInDifferentSeconds) {
    // HOA, HOB and HOC have the same length, so scoreboard.json keeps the same size each time and
    // only its modification second can tell the versions apart.
    const TempDir dir;
    const std::string game = dir.file("game.xml");
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(dir.file("publish"))));
    const std::filesystem::path feed = dir.path() / "publish" / "scoreboard.json";
    SnapshotPtr shown;
    std::vector<std::int64_t> seconds;
    for (const char* id : {"HOA", "HOB", "HOC"}) {
        // Each snapshot is loaded with the previous one as its base, starting from none.
        shown = loadSnapshot(withHomeId(game, id), shown.get());
        publisher.publish(shown);
        ASSERT_TRUE(publisher.waitUntilWritten(10s));
        // The id in the feed shows the write for this snapshot has landed before its modification
        // time is read.
        ASSERT_NE(contentOf(feed).find(id), std::string::npos);
        struct stat info {};
        ASSERT_EQ(::stat(feed.c_str(), &info), 0);
        seconds.push_back(info.st_mtime);
    }
    EXPECT_LT(seconds[0], seconds[1]);
    EXPECT_LT(seconds[1], seconds[2]);
}

TEST(FolderPublisher, AFolderThatCannotBeWrittenIsRefusedAtTheStart) {
    const TempDir dir;
    // A regular file stands where a directory would have to be, so no folder can be created
    // beneath it.
    const std::string file = dir.write("plain-file", "x");
    web::FolderPublisher publisher;
    const web::PublishStart start = publisher.start(file + "/publish");
    EXPECT_FALSE(start);
    EXPECT_EQ(start.status, web::PublishStart::Status::kUnusable);
    const std::string why = start.description();
    EXPECT_NE(why, "");
    // The description names the offending path so the user can see which part of it is at fault.
    EXPECT_NE(why.find("plain-file"), std::string::npos) << why;
    EXPECT_FALSE(publisher.running());
}

TEST(FolderPublisher, ARestartLeavesUnchangedFilesAlone) {
    const TempDir dir;
    const SnapshotPtr game = loadSnapshot(sampleGame());
    ino_t feed = 0;
    {
        web::FolderPublisher publisher;
        ASSERT_TRUE(started(publisher.start(dir.file("publish"))));
        publisher.publish(game);
        ASSERT_TRUE(publisher.waitUntilWritten(10s));
        feed = inodeOf(dir.path() / "publish" / "game.json");
    }
    web::FolderPublisher again;
    ASSERT_TRUE(started(again.start(dir.file("publish"))));
    again.publish(game);
    ASSERT_TRUE(again.waitUntilWritten(10s));
    // The restarted publisher finds bytes on disk identical to what it would write, so game.json
    // keeps the same inode and is not replaced.
    EXPECT_EQ(inodeOf(dir.path() / "publish" / "game.json"), feed);
}

TEST(FolderPublisher, AFolderOfSomeoneElsesIsRefusedUnlessClaimed) {
    using Claim = web::FolderPublisher::Claim;
    struct Case {
        const char* what;
        std::vector<std::string> files;  // in the folder before the start
        Claim claim;
        bool refused;
    };
    // Foreign files are refused unless the claim is kAnyFolder or the folder already holds the
    // publisher's marker. An empty folder is taken either way.
    const Case cases[] = {
        {"a hand-written page", {"index.html"}, Claim::kEmptyOrOwnFolder, true},
        {"someone's feed and notes", {"game.json", "notes.txt"}, Claim::kEmptyOrOwnFolder, true},
        {"a hand-written page, claimed", {"index.html"}, Claim::kAnyFolder, false},
        {"an empty folder", {}, Claim::kEmptyOrOwnFolder, false},
        {"a folder marked as the publisher's",
         {".kelvo-publish", "index.html"},
         Claim::kEmptyOrOwnFolder,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        std::filesystem::create_directory(dir.path() / "publish");
        // Each file holds "mine\n", so the test can tell later whether the publisher overwrote it.
        for (const std::string& name : c.files) dir.write("publish/" + name, "mine\n");
        web::FolderPublisher publisher;
        const web::PublishStart start = publisher.start(dir.file("publish"), c.claim);
        // The description is read only on failure; a successful start leaves why empty.
        const std::string why = start ? "" : start.description();
        EXPECT_EQ(!why.empty(), c.refused) << why;
        EXPECT_EQ(start.status == web::PublishStart::Status::kForeignFiles, c.refused);
        EXPECT_EQ(publisher.running(), !c.refused);
        if (c.refused) {
            // A refusal names the first foreign file, leaves it as it was, and writes no marker.
            // The refused folder stays exactly as the user left it.
            EXPECT_NE(why.find(c.files.front()), std::string::npos) << why;
            EXPECT_EQ(contentOf(dir.path() / "publish" / c.files.front()), "mine\n");
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "publish" / ".kelvo-publish"));
        } else {
            // A folder that was taken gets the marker, and index.html is the publisher's page, not
            // the planted one.
            EXPECT_TRUE(
                std::filesystem::is_regular_file(dir.path() / "publish" / ".kelvo-publish"));
            EXPECT_NE(contentOf(dir.path() / "publish" / "index.html"), "mine\n");
        }
    }
}

TEST(FolderPublisher, ASecondPublisherInOneFolderIsRefused) {
    const TempDir dir;
    web::FolderPublisher first;
    ASSERT_TRUE(started(first.start(dir.file("publish"))));
    web::FolderPublisher second;
    // The first publisher is still running, so it still holds the folder.
    const web::PublishStart refused = second.start(dir.file("publish"));
    EXPECT_EQ(refused.status, web::PublishStart::Status::kInUse);
    EXPECT_EQ(refused.description(), "another program publishes a game there");
    EXPECT_FALSE(second.running());
    first.stop();
    // stop releases the folder, so the same start now succeeds.
    EXPECT_TRUE(started(second.start(dir.file("publish"))));
}

// Links and foreign files placed among the published ones: each published file replaces the
// folder's entry, with a mode a web server can read, and nothing outside the folder changes.
TEST(FolderPublisher, LinksAreReplacedAndFilesGetTheirOwnMode) {
    // outside is a separate temporary directory. Its file must not change when anything inside the
    // publish folder is written.
    const TempDir dir;
    const TempDir outside;
    const std::string folder = dir.file("publish");
    {
        // Starting and destroying a publisher leaves the folder marked as its own, so the planted
        // files below don't make the next start refuse it.
        web::FolderPublisher claim;
        ASSERT_TRUE(started(claim.start(folder)));
    }
    const std::string secret = outside.write("secret.txt", "keep me\n");
    std::filesystem::create_symlink(secret, dir.path() / "publish" / "game.json");
    const std::string pid = std::to_string(::getpid());
    for (const char* name : {"scoreboard.json", "vmix.json"})
        std::filesystem::create_symlink(
            secret, dir.path() / "publish" / (std::string(name) + ".tmp" + pid));
    const std::string locked = dir.write("publish/scoreboard.csv", "old\n");
    ::chmod(locked.c_str(), 0);
    // A fixed umask makes the expected mode 0644 independent of the test environment's umask. The
    // old umask is restored once the publisher has stopped.
    const mode_t umaskWas = ::umask(022);
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(folder)));
    publisher.publish(loadSnapshot(sampleGame()));
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    publisher.stop();
    ::umask(umaskWas);
    EXPECT_EQ(contentOf(secret), "keep me\n");
    for (const std::string& name : kPublished) {
        SCOPED_TRACE(name);
        // symlink_status looks at the entry itself rather than its target, so a link still in
        // place would show up as a symlink.
        const auto status = std::filesystem::symlink_status(dir.path() / "publish" / name);
        EXPECT_EQ(status.type(), std::filesystem::file_type::regular);
        EXPECT_EQ(status.permissions(), std::filesystem::perms(0644));
    }
    EXPECT_EQ(contentOf(dir.path() / "publish" / "game.json").front(), '{');
}

// Links and a file of someone else's put mid-run over files the next snapshot leaves unchanged,
// and over the marker: each is replaced by the publisher's own, and no target is written.
TEST(FolderPublisher, WhatIsPutOverAnUnchangedFileMidRunIsReplaced) {
    const TempDir dir;
    const TempDir outside;
    const std::string game = dir.file("game.xml");
    const std::filesystem::path folder = dir.path() / "publish";
    web::FolderPublisher publisher;
    ASSERT_TRUE(started(publisher.start(folder.string())));
    const SnapshotPtr first = loadSnapshot(withHomeId(game, "HOL"));
    publisher.publish(first);
    ASSERT_TRUE(publisher.waitUntilWritten(10s));
    // The marker's bytes are kept so the test can check later that the replaced marker is the
    // publisher's own again.
    const std::string marker = contentOf(folder / web::FolderPublisher::kMarkerName);

    const std::string secret = outside.write("secret.txt", "keep me\n");
    struct Planted {
        const char* name;
        bool link;
    };
    const Planted planted[] = {{"index.html", true},
                               {"moments.json", true},
                               {web::FolderPublisher::kMarkerName, true},
                               {"live.css", false}};
    // Each planted entry is made under a side name and renamed over the real one. The swap is a
    // single step, as another program replacing the file mid-run would do it.
    for (const Planted& p : planted) {
        const std::filesystem::path beside = folder / (std::string(p.name) + ".planted");
        if (p.link) {
            std::filesystem::create_symlink(secret, beside);
        } else {
            std::ofstream(beside, std::ios::binary) << "body { color: red }\n";
        }
        std::filesystem::rename(beside, folder / p.name);
    }
    // Only the home id changes, so index.html, moments.json and live.css keep their bytes. These
    // are files the publisher would otherwise leave alone.
    const SnapshotPtr second = loadSnapshot(withHomeId(game, "HOX"), first.get());
    publisher.publish(second);
    ASSERT_TRUE(publisher.waitUntilWritten(10s));

    std::map<std::string, std::string> published;
    for (const auto& file : web::publishedFiles(second, WebColors{}, nullptr))
        published[file.name] = file.bytes;
    // The marker is not among the published files, so its expected bytes are the ones saved before
    // anything was planted.
    published[web::FolderPublisher::kMarkerName] = marker;
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.name);
        const auto status = std::filesystem::symlink_status(folder / p.name);
        EXPECT_EQ(status.type(), std::filesystem::file_type::regular);
        EXPECT_EQ(contentOf(folder / p.name), published[p.name]);
    }
    EXPECT_EQ(contentOf(secret), "keep me\n");
    // The folder is still its own: a second publisher is kept out.
    web::FolderPublisher rival;
    // Even after its marker was swapped for a link, the running publisher still holds the folder
    // against another start.
    EXPECT_EQ(rival.start(folder.string()).status, web::PublishStart::Status::kInUse);
}

}  // namespace
}  // namespace kelvo
