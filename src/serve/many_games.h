#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
// The folder is watched once, not file by file: a game file that appears is followed within a
// second, and one that disappears stays shown as it was last, marked gone.
class ManyGames {
public:
    // A watch may miss a change (a network folder): the folder is also read this often.
    static constexpr std::chrono::milliseconds kScanEvery{1000};

    ManyGames(LiveOutputs& outputs, ServeLog& log);
    ~ManyGames();
    ManyGames(const ManyGames&) = delete;
    ManyGames& operator=(const ManyGames&) = delete;

    // The games named (paths, "http" addresses, "@" and a lookup file) and the game files of
    // folder when it is not empty; fetched games go to folders in fetchFolder. Empty, or the
    // one-line reason the games cannot be followed.
    std::string start(const std::vector<std::string>& locations, const std::string& folder,
                      const std::string& fetchFolder);
    void stop();

    // The ids of the games followed, in the order they came (for tests).
    std::vector<std::string> ids() const;
    const GameSource* source(const std::string& id) const;

private:
    struct Game {
        std::string id;
        std::string location;  // a path or an address
        std::unique_ptr<HttpFetcher> fetcher;
        std::unique_ptr<GameSource> source;
        std::unique_ptr<LoadFailureLog> failures;
        bool gone = false;
    };
    // inFolder: a game file of the watched folder.
    void follow(const std::string& location, const std::string& id, bool inFolder);
    void connect(Game& game);
    // Follows new game files and marks the ones that went; the change check of every game of the
    // folder follows a change the watch reported.
    void scanFolder();
    std::vector<std::string> folderGameFiles() const;

    LiveOutputs& outputs_;
    ServeLog& log_;
    web::GameIds ids_;
    std::vector<std::unique_ptr<Game>> games_;
    std::string folder_;
    std::map<std::string, Game*> folderGames_;  // by file name
    std::string fetchFolder_;
    QFileSystemWatcher watch_;
    QTimer scan_;
};

}  // namespace kelvo
