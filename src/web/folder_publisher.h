#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "feeds/feeds.h"
#include "files/file_system.h"
#include "pages/game_snapshot.h"
#include "web/content.h"
#include "web/publish_thread.h"

namespace kelvo::web {

struct PublishedFile {
    std::string name;
    std::string bytes;
};

// The files of a published copy of the live game: the page and the overlay, which poll the files
// beside them, their scripts and styles, and every feed. snapshot may be null: the pages only.
// With a game, each named player's document too ("player-V-9.json"), so that the page's player
// lines open; statFiles may be null: the documents then hold the game's figures only.
// With cards, the score cards too (addPublishedCards).
std::vector<PublishedFile> publishedFiles(const SnapshotPtr& snapshot, const WebColors& colors,
                                          MomentLogPtr moments = nullptr,
                                          const PlayerStatFilesPtr& statFiles = nullptr,
                                          const CardRendererPtr& cards = nullptr);

// The score cards of a published copy: the last card of each kind in every size, as
// "card-<kind>-<WxH>.png" ("card-lineup-V-<WxH>.png" the visitors' line-up), which nginx serves
// at "/api/card/<kind>.png?size=WxH"; and every moment's card so far in the square size, named
// as in a cards folder ("goal-2-78.png", "period-1.png", "final.png": momentCards).
void addPublishedCards(const GameSnapshot& snapshot, const WebColors& colors,
                       const CardRenderer& cards, std::vector<PublishedFile>& files);

// The files of a published wall of games (see WebServer::enableWall): the wall's page, which polls
// games.json beside it, its script and styles, and the list; each game goes to "g/<id>/" beside.
std::vector<PublishedFile> publishedWallFiles(const std::string& gamesJson);

// How a start of publishing ended. Converts to true only when the folder is published to.
struct PublishStart {
    enum class Status { kStarted, kForeignFiles, kInUse, kUnusable };
    Status status = Status::kStarted;
    std::string reason;  // why the folder cannot be used

    explicit operator bool() const { return status == Status::kStarted; }
    std::string description() const;
};

// Publishes the live game as files in a folder that any web server can serve to many readers.
// After each snapshot every file whose bytes changed is replaced atomically (a temporary file in
// the folder, then a rename), so a reader sees the old file or the new one, never a part. The
// writes run on a thread of their own; a snapshot that comes while one is written waits, and only
// the newest one waits. Files are replaced at most once in a second of the clock: web servers
// such as nginx tag a file by its size and the second it was written, and two versions of one
// size in one second would share a tag, so a reader that asks with it would keep the old one.
// "player-V-9.json": the published document of a team's (V or H) player of that uniform.
std::string playerFileName(std::string_view team, std::string_view uni);

class FolderPublisher {
public:
    using ErrorSink = std::function<void(const std::string& text)>;
    // Marks a folder as the publisher's own; locked while one publisher writes there.
    static constexpr const char* kMarkerName = ".kelvo-publish";
    // Whether files the publisher did not write may be replaced.
    enum class Claim { kEmptyOrOwnFolder, kAnyFolder };

    // shared: the thread that writes the files, shared with other publishers; null: one of its
    // own.
    explicit FolderPublisher(WebColors colors = {}, PublishThread* shared = nullptr);
    ~FolderPublisher();
    FolderPublisher(const FolderPublisher&) = delete;
    FolderPublisher& operator=(const FolderPublisher&) = delete;

    // Creates the folder when it is missing, marks it as its own and writes the pages at once, so
    // that a folder that cannot be written is known at the start. A folder holding files of
    // someone else's is refused unless claimed with kAnyFolder, and a folder another publisher
    // writes to is refused. On a shared thread the first files are written there, as soon as
    // it comes to them, so that a wall of many games starts at once.
    PublishStart start(const std::string& folder, Claim claim = Claim::kEmptyOrOwnFolder);
    // Finishes the file being written and ends the thread; no temporary file stays behind.
    void stop();
    bool running() const { return thread_.joinable() || sharing_; }
    // After a stop: removes the files this run wrote and the marker, and the folder when that
    // leaves it empty.
    void removeWrittenFiles();
    const std::string& folder() const { return folder_; }

    void publish(SnapshotPtr snapshot);
    // Publishes these files instead of a game's, such as a wall's; before the start too.
    void publishFiles(std::vector<PublishedFile> files);
    void setColors(WebColors colors);
    // Each snapshot is written this long after it was published, for a video that runs behind.
    void setDelay(std::chrono::seconds delay);
    // The season and career figures of the player documents.
    void setStatFiles(PlayerStatFilesPtr files);
    // A write that failed after the start, from the publishing thread.
    void setErrorSink(ErrorSink sink);
    // Draws the published score cards; without one none are published. Before the start.
    void setCardRenderer(CardRendererPtr cards);

    // Waits until everything given so far is written; false when the limit passed first.
    bool waitUntilWritten(std::chrono::milliseconds limit);

private:
    friend class PublishThread;
    using DueTime = PublishThread::Clock::time_point;
    struct Work {
        SnapshotPtr snapshot;
        WebColors colors;
        MomentLogPtr moments;
        PlayerStatFilesPtr statFiles;
        // Set: these files rather than the game's.
        std::shared_ptr<const std::vector<PublishedFile>> files;
    };
    std::vector<PublishedFile> filesOf(const Work& work) const;
    void queue(Work work);
    // The newest game again, as colours or figures changed.
    void queueLatest();
    void run();
    // Writes the pending files when their time has come; for the shared thread. When the next
    // files are due.
    std::optional<DueTime> writeDue();
    void writePending(std::unique_lock<std::mutex>& lock);
    // A delayed work whose time came becomes the pending one.
    void takeDelayedWork();
    std::optional<DueTime> nextDue() const;
    // Until a stop, or work to write: the pending one, or a delayed one whose time came.
    void waitForWork(std::unique_lock<std::mutex>& lock);
    // Empty, or the first failure.
    std::string writeChanged(const std::vector<PublishedFile>& files);
    std::string keepMarker();

    // When the next files may be written: a second after the last ones, and a little more, as
    // the file system's clock may lag the system's by a tick.
    static constexpr std::chrono::milliseconds kClockSlack{20};
    void waitForTheNextSecond(std::unique_lock<std::mutex>& lock);
    void noteWritten();

    PublishStart claimFolder(const std::string& folder, Claim claim);

    std::string folder_;
    std::optional<FileLock> marker_;
    std::optional<FileStamp> markerEntry_;
    std::chrono::system_clock::time_point nextWriteAt_;
    // Each file's bytes as published, and the entry that holds them.
    struct Written {
        std::string bytes;
        std::optional<FileStamp> entry;
    };
    std::map<std::string, Written, std::less<>> written_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Work> pending_;
    std::chrono::seconds delay_{0};
    std::deque<std::pair<std::chrono::steady_clock::time_point, Work>> delayed_;
    SnapshotPtr latest_;
    std::shared_ptr<const std::vector<PublishedFile>> latestFiles_;
    MomentLogPtr moments_;
    WebColors colors_;
    PlayerStatFilesPtr statFiles_;
    CardRendererPtr cards_;  // set before the start, then only read
    ErrorSink errors_;
    bool writing_ = false;
    // Read unlocked while files are written: on the shared thread a stop leaves the rest of a
    // folder's files once the folder was written whole, so that a stop waits for one file
    // rather than a game's every file, each synced to the disk.
    std::atomic<bool> stopping_ = false;
    bool writtenWhole_ = false;  // by the thread that writes
    std::thread thread_;
    PublishThread* shared_ = nullptr;
    bool sharing_ = false;  // started on the shared thread
};

}  // namespace kelvo::web
