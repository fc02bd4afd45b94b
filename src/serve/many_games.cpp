/*
 * Follows a set of games, each as a Game record that owns its fetcher, live source and failure
 * log. Games named on the command line are followed once at start. Folder files are opened in
 * batches from a zero-interval timer and then rescanned on a repeating single-shot timer, which
 * directory-change signals can pull earlier. Each scan marks files that went or came back, forgets
 * games gone too long, follows new files within maxGames_, and runs the change check of each
 * present folder game. folderGames_ holds raw pointers to Games owned by games_; forget removes
 * both.
 */
#include "serve/many_games.h"

#include <QDir>
#include <algorithm>
#include <filesystem>

#include "files/location.h"
#include "live/lookup_file.h"

namespace kelvo {

namespace {

QString qtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string joined(const std::string& folder, const std::string& name) {
    // No slash is added after an empty folder or one ending in '/'; "games" with "a.xml" gives
    // "games/a.xml".
    return folder.empty() || folder.ends_with('/') ? folder + name : folder + "/" + name;
}

bool isGameFileName(const std::string& name) {
    // Hidden names and names shorter than ".xml" are skipped; the extension test ignores case, so
    // "A.XML" counts.
    if (name.starts_with('.') || name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".xml";
}

}  // namespace

ManyGames::ManyGames(LiveOutputs& outputs, ServeLog& log, std::size_t maxGames)
    : outputs_(outputs), log_(log), maxGames_(maxGames) {
    scan_.setSingleShot(true);
    // A directory change only brings the next scan closer; the scan itself always runs on scan_'s
    // timeout.
    QObject::connect(&watch_, &QFileSystemWatcher::directoryChanged, &scan_,
                     [this] { folderChanged(); });
    QObject::connect(&scan_, &QTimer::timeout, &scan_, [this] { scanFolder(); });
    QObject::connect(&open_, &QTimer::timeout, &open_, [this] { openSome(); });
}

ManyGames::~ManyGames() {
    stop();
}

std::string ManyGames::start(const std::vector<std::string>& locations, const std::string& folder,
                             const std::string& fetchFolder) {
    fetchFolder_ = fetchFolder;
    // The count is checked before any lookup, so too many names fails without opening any game.
    if (locations.size() > maxGames_)
        return std::to_string(locations.size()) + " games named, more than --max-games " +
               std::to_string(maxGames_);
    std::vector<std::string> paths;
    for (const std::string& location : locations) {
        const LookupResult game = gameLocation(location);
        // The first location that cannot be resolved fails the whole start, before anything is
        // followed.
        if (!game) return game.description();
        paths.push_back(game.gameFile);
    }
    if (!folder.empty()) {
        if (!QFileInfo(qtPath(folder)).isDir()) return "no folder of games " + folder;
        folder_ = folder;
    }
    // Named games get an empty file name, so they never enter folderGames_ and are never marked
    // gone, forgotten or dropped by makeRoom.
    for (std::size_t i = 0; i < locations.size(); ++i) follow(paths[i], ids_.add(locations[i]), {});
    if (folder_.empty()) return {};
    const std::vector<std::string> files = folderGameFiles();
    opening_.assign(files.begin(), files.end());
    // The first kOpenedAtStart files open here; the rest open from open_, one batch for each turn
    // of the event loop.
    openSome(kOpenedAtStart);
    if (!opening_.empty()) open_.start(0);
    watch_.addPath(qtPath(folder_));
    scan_.start(kScanEvery);
    return {};
}

void ManyGames::stop() {
    open_.stop();
    scan_.stop();
    if (const QStringList watched = watch_.directories(); !watched.isEmpty())
        watch_.removePaths(watched);
    for (const auto& game : games_) game->source->stop();
}

std::vector<std::string> ManyGames::ids() const {
    std::vector<std::string> ids;
    for (const auto& game : games_) ids.push_back(game->id);
    return ids;
}

const GameSource* ManyGames::source(const std::string& id) const {
    for (const auto& game : games_) {
        if (game->id == id) return game->source.get();
    }
    return nullptr;
}

void ManyGames::openSome(std::size_t atLeast) {
    const auto until = Clock::now() + kOpenFor;
    // At least atLeast games are opened, then more while kOpenFor lasts. With atLeast 1 and 5 ms
    // per game, games start at 0, 5, 10 and 15 ms, and the check at 20 ms ends the batch after
    // four.
    for (std::size_t n = 0; !opening_.empty() && (n < atLeast || Clock::now() < until); ++n) {
        // At the cap the remaining start files are dropped from opening_ and reported once; later
        // scans treat them as new files and followNew offers them again.
        if (games_.size() >= maxGames_) {
            tellRefused(opening_.size(), opening_.front());
            opening_.clear();
            break;
        }
        const std::string name = std::move(opening_.front());
        opening_.pop_front();
        follow(joined(folder_, name), ids_.add(name), name);
    }
    if (opening_.empty()) open_.stop();
}

void ManyGames::follow(const std::string& location, const std::string& id,
                       const std::string& fileName) {
    auto game = std::make_unique<Game>();
    game->id = id;
    game->location = location;
    game->fileName = fileName;
    game->fetcher = std::make_unique<HttpFetcher>();
    game->source = std::make_unique<GameSource>(std::string(), *game->fetcher);
    game->failures = std::make_unique<LoadFailureLog>(log_);
    if (isHttpAddress(location)) {
        // Each fetched game has a folder of its own: they all arrive as "game.xml".
        const std::string folder = joined(fetchFolder_, id);
        QDir().mkpath(qtPath(folder));
        game->fetcher->setFolder(qtPath(folder));
        game->source->setFetchFolder(folder);
    } else if (!fileName.empty()) {
        // The watch on the folder runs its change check.
        game->source->setWatchesFile(false);
    }
    connect(*game);
    log_.line(
        "following " + location + " as /g/" + id + "/" +
        (isUtf8Text(fileName) ? "" : " (its name is not UTF-8: the id is made of its bytes)"));
    game->source->open(location);
    // Listed also when it did not load; one that did starts its published folder with the game.
    outputs_.publishGame(id, nullptr);
    game->source->startMonitoring();
    // Only folder files are recorded in folderGames_, which the scans use to tell gone from back.
    if (!fileName.empty()) folderGames_[fileName] = game.get();
    // The Game lives on the heap, so moving its unique_ptr into games_ keeps valid the pointer in
    // folderGames_ and the references captured by connect.
    games_.push_back(std::move(game));
}

void ManyGames::connect(Game& game) {
    GameSource& source = *game.source;
    QObject::connect(&source, &GameSource::message,
                     [this](const QString& text) { log_.line(text.toStdString()); });
    QObject::connect(&source, &GameSource::gameChanged, [this, &game](const SnapshotPtr& shown) {
        outputs_.publishGame(game.id, shown);
        // Each good load of a folder file records its stamp; followNew compares stamps to
        // recognise a renamed file.
        if (!game.fileName.empty()) game.stamp = fileStamp(game.location);
        game.failures->loaded("game " + game.location + " loads again");
        log_.line("game " + game.location + " loaded (snapshot " + std::to_string(shown->sequence) +
                  ")");
    });
    QObject::connect(&source, &GameSource::gameHeldBack,
                     [&game] { game.failures->loaded("game " + game.location + " loads again"); });
    QObject::connect(&source, &GameSource::loadFailed, [this, &game](const QString& why) {
        // Failures of a game marked gone are not logged.
        if (game.goneSince) return;
        // The load status serves as the failure kind, so the reason is logged again only when the
        // status changes.
        game.failures->failed(static_cast<int>(game.source->lastLoad().status),
                              "could not load " + why.toStdString());
    });
}

std::vector<std::string> ManyGames::folderGameFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A listing error ends the loop quietly, giving the names read so far, possibly none.
    for (std::filesystem::directory_iterator entry(folder_, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        // The name's own bytes: a name that is not UTF-8 is a game file too.
        std::string name = entry->path().filename().string();
        std::error_code notFile;
        // An entry whose status cannot be read counts as not a regular file.
        if (isGameFileName(name) && entry->is_regular_file(notFile))
            names.push_back(std::move(name));
    }
    // Sorted, so markGoneAndBack can binary_search and refused files wait in name order.
    std::sort(names.begin(), names.end());
    return names;
}

void ManyGames::folderChanged() {
    // A change restarts the pending scan at kRescanAfter only when more time remains. With a scan
    // due in 900 ms, a change sets it to 500 ms; a second change 100 ms later sees 400 ms left and
    // does nothing.
    if (scan_.isActive() && scan_.remainingTime() > kRescanAfter.count()) scan_.start(kRescanAfter);
}

void ManyGames::scanFolder() {
    // Restarted first, so scanning goes on even when this scan returns early.
    scan_.start(kScanEvery);
    // The games found at the start come first.
    if (!opening_.empty()) return;
    const std::vector<std::string> files = folderGameFiles();
    // Gone games are marked before new files are followed, so followNew can match a renamed file
    // to the game gone under its old name.
    markGoneAndBack(files);
    forgetLongGone();
    followNew(files);
    for (auto& [name, game] : folderGames_) {
        if (!game->goneSince) game->source->checkForChange();
    }
}

void ManyGames::markGoneAndBack(const std::vector<std::string>& files) {
    for (auto& [name, game] : folderGames_) {
        const bool present = std::binary_search(files.begin(), files.end(), name);
        // Nothing is done unless the state changed: present and not gone, or absent and already
        // gone, is skipped.
        if (present != game->goneSince.has_value()) continue;
        if (present) {
            game->goneSince.reset();
        } else {
            game->goneSince = Clock::now();
        }
        outputs_.setGameGone(game->id, !present);
        log_.line("game " + game->location + (present ? " is back" : " is gone"));
        if (present) {
            game->source->open(game->location);
            game->source->startMonitoring();
        } else {
            // The gone game's timer stops; its last snapshot stays published, marked gone.
            game->source->timer().stop();
        }
    }
}

void ManyGames::followNew(const std::vector<std::string>& files) {
    std::size_t refused = 0;
    std::string firstRefused;
    for (const std::string& name : files) {
        if (folderGames_.contains(name)) continue;
        const std::string path = joined(folder_, name);
        // Unreadable files wait until they can be read.
        const std::optional<FileStamp> stamp = fileStamp(path);
        if (!stamp) continue;
        // The same file under another name: the game gone with the old name goes now.
        for (auto& [goneName, game] : folderGames_) {
            // Equal stamps (size and time) mean the same file under a new name. The first gone
            // game that matches is forgotten before the new name is followed.
            if (game->goneSince && game->stamp == stamp) {
                forget(*game);
                break;
            }
        }
        // When at the cap, the game gone longest is dropped if there is one; otherwise the file is
        // refused.
        if (games_.size() >= maxGames_ && !makeRoom()) {
            // Refusals are counted, and the first name is kept for the message.
            if (refused++ == 0) firstRefused = name;
            continue;
        }
        follow(path, ids_.add(name), name);
    }
    if (refused > 0) {
        tellRefused(refused, firstRefused);
    } else {
        // A scan with no refusal re-arms the message for the next time the cap is reached.
        refusalTold_ = false;
    }
}

// The game gone longest gives way to a file that is there.
bool ManyGames::makeRoom() {
    // The game with the earliest goneSince is chosen; false when no game is gone.
    const Game* oldest = nullptr;
    for (const auto& game : games_) {
        if (game->goneSince && (!oldest || *game->goneSince < *oldest->goneSince))
            oldest = game.get();
    }
    if (oldest) forget(*oldest);
    return oldest != nullptr;
}

void ManyGames::forgetLongGone() {
    std::vector<const Game*> longGone;
    for (const auto& game : games_) {
        if (game->goneSince && Clock::now() - *game->goneSince >= forgetGone_)
            longGone.push_back(game.get());
    }
    // Collected first, because forget erases from games_.
    for (const Game* game : longGone) forget(*game);
}

void ManyGames::forget(const Game& game) {
    // game refers to an element of games_, so every use of it comes before the erase at the end.
    log_.line("game " + game.location + " left the wall");
    game.source->stop();
    outputs_.forgetGame(game.id);
    ids_.remove(game.id);
    folderGames_.erase(game.fileName);
    std::erase_if(games_, [&](const auto& held) { return held.get() == &game; });
}

void ManyGames::tellRefused(std::size_t refused, const std::string& first) {
    // Logs once until a scan with no refusals clears refusalTold_.
    if (refusalTold_) return;
    refusalTold_ = true;
    log_.line("following at most " + std::to_string(maxGames_) +
              " games (--max-games): " + std::to_string(refused) + " more game files of " +
              folder_ + " wait, the first " + first);
}

}  // namespace kelvo
