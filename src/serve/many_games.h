#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "live/live_outputs.h"
#include "serve/load_failure_log.h"
#include "serve/serve_log.h"
#include "web/game_ids.h"

namespace kelvo {

// The games of a kelvo-serve that follows several: those named on its command line and every
// game file of a folder. Each has its own id, live source, snapshots and failures, so that one
// broken file never holds up another; every snapshot goes to the outputs under the game's id.
// The folder is watched once, not file by file, and its changes that come together make one look
// at it: a game file that appears is followed within a second, and one that disappears stays
// shown as it was last, marked gone, until kForgetGone has passed, room is needed for another
// game, or the same file (its size and time) comes back under another name.
// At most maxGames are followed; the files of a folder beyond that wait, in the order of their
// names, and the log says so once. The games found at the start are opened a few at a time from
// the event loop, so that a folder of thousands neither delays the first pages nor a stop.
class ManyGames {
public:
    // A watch may miss a change (a network folder): the folder is also read this often.
    static constexpr std::chrono::milliseconds kScanEvery{1000};
    // Changes reported within this time of one another make one look at the folder: a name
    // created and removed fifty times a second costs two looks a second, not a hundred.
    static constexpr std::chrono::milliseconds kRescanAfter{500};
    static constexpr std::chrono::minutes kForgetGone{10};
    // Games are opened for this long in one turn of the event loop, so a signal waits no longer.
    static constexpr std::chrono::milliseconds kOpenFor{20};
    // Opened by the start itself, however long they take: a small folder is whole at once.
    static constexpr std::size_t kOpenedAtStart = 8;

    ManyGames(LiveOutputs& outputs, ServeLog& log, std::size_t maxGames);
    ~ManyGames();
    ManyGames(const ManyGames&) = delete;
    ManyGames& operator=(const ManyGames&) = delete;

    // The games named (paths, "http" addresses, "@" and a lookup file) and the game files of
    // folder when it is not empty; fetched games go to folders in fetchFolder. Empty, or the
    // one-line reason the games cannot be followed.
    std::string start(const std::vector<std::string>& locations, const std::string& folder,
                      const std::string& fetchFolder);
    void stop();
    // For tests: how long a gone game stays.
    void setForgetGone(std::chrono::milliseconds after) { forgetGone_ = after; }

    // The ids of the games followed, in the order they came (for tests).
    std::vector<std::string> ids() const;
    const GameSource* source(const std::string& id) const;
    // Whether every game file found at the start has been opened (for tests).
    bool opened() const { return opening_.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Game {
        std::string id;
        std::string location;  // a path or an address
        std::string fileName;  // in the folder; empty for a game named
        std::unique_ptr<HttpFetcher> fetcher;
        std::unique_ptr<GameSource> source;
        std::unique_ptr<LoadFailureLog> failures;
        std::optional<FileStamp> stamp;  // the file's when it last loaded
        std::optional<Clock::time_point> goneSince;
    };
    void follow(const std::string& location, const std::string& id, const std::string& fileName);
    void connect(Game& game);
    // Opens the next few of the games found at the start: at least atLeast of them.
    void openSome(std::size_t atLeast = 1);
    // Follows new game files, marks the ones that went and forgets the ones long gone; the
    // change check of every game of the folder follows.
    void scanFolder();
    void markGoneAndBack(const std::vector<std::string>& files);
    void followNew(const std::vector<std::string>& files);
    bool makeRoom();
    void forget(const Game& game);
    void forgetLongGone();
    void folderChanged();
    void tellRefused(std::size_t refused, const std::string& first);
    // The game files of the folder as their names' bytes, in byte order.
    std::vector<std::string> folderGameFiles() const;

    LiveOutputs& outputs_;
    ServeLog& log_;
    std::size_t maxGames_;
    std::chrono::milliseconds forgetGone_ = kForgetGone;
    web::GameIds ids_;
    std::vector<std::unique_ptr<Game>> games_;
    std::string folder_;
    std::map<std::string, Game*> folderGames_;  // by file name
    std::deque<std::string> opening_;           // file names found at the start, not opened yet
    bool refusalTold_ = false;
    std::string fetchFolder_;
    QFileSystemWatcher watch_;
    QTimer scan_;
    QTimer open_;
};

}  // namespace kelvo
