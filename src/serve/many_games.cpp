#include "serve/many_games.h"

#include <QDir>

#include "files/file_system.h"
#include "files/location.h"
#include "live/lookup_file.h"

namespace kelvo {

namespace {

QString qtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

ManyGames::ManyGames(LiveOutputs& outputs, ServeLog& log) : outputs_(outputs), log_(log) {
    QObject::connect(&watch_, &QFileSystemWatcher::directoryChanged, &scan_,
                     [this] { scanFolder(); });
    QObject::connect(&scan_, &QTimer::timeout, &scan_, [this] { scanFolder(); });
}

ManyGames::~ManyGames() {
    stop();
}

std::string ManyGames::start(const std::vector<std::string>& locations, const std::string& folder,
                             const std::string& fetchFolder) {
    fetchFolder_ = fetchFolder;
    std::vector<std::string> paths;
    for (const std::string& location : locations) {
        const LookupResult game = gameLocation(location);
        if (!game) return game.description();
        paths.push_back(game.gameFile);
    }
    if (!folder.empty()) {
        if (!QFileInfo(qtPath(folder)).isDir()) return "no folder of games " + folder;
        folder_ = folder;
    }
    const std::vector<std::string> files = folderGameFiles();
    std::vector<std::string> names = locations;
    names.insert(names.end(), files.begin(), files.end());
    const std::vector<std::string> ids = ids_.addAll(names);
    for (std::size_t i = 0; i < locations.size(); ++i) follow(paths[i], ids[i], false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        follow(joined(folder_, files[i]), ids[locations.size() + i], true);
        folderGames_[files[i]] = games_.back().get();
    }
    if (!folder_.empty()) {
        watch_.addPath(qtPath(folder_));
        scan_.start(kScanEvery);
    }
    return {};
}

void ManyGames::stop() {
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

void ManyGames::follow(const std::string& location, const std::string& id, bool inFolder) {
    auto game = std::make_unique<Game>();
    game->id = id;
    game->location = location;
    game->fetcher = std::make_unique<HttpFetcher>();
    game->source = std::make_unique<GameSource>(std::string(), *game->fetcher);
    game->failures = std::make_unique<LoadFailureLog>(log_);
    if (isHttpAddress(location)) {
        // Each fetched game has a folder of its own: they all arrive as "game.xml".
        const std::string folder = joined(fetchFolder_, id);
        QDir().mkpath(qtPath(folder));
        game->fetcher->setFolder(qtPath(folder));
        game->source->setFetchFolder(folder);
    } else if (inFolder) {
        // The watch on the folder runs its change check.
        game->source->setWatchesFile(false);
    }
    connect(*game);
    outputs_.publishGame(id, nullptr);
    log_.line("following " + location + " as /g/" + id + "/");
    game->source->open(location);
    game->source->startMonitoring();
    games_.push_back(std::move(game));
}

void ManyGames::connect(Game& game) {
    GameSource& source = *game.source;
    QObject::connect(&source, &GameSource::message,
                     [this](const QString& text) { log_.line(text.toStdString()); });
    QObject::connect(&source, &GameSource::gameChanged, [this, &game](const SnapshotPtr& shown) {
        outputs_.publishGame(game.id, shown);
        game.failures->loaded("game " + game.location + " loads again");
        log_.line("game " + game.location + " loaded (snapshot " + std::to_string(shown->sequence) +
                  ")");
    });
    QObject::connect(&source, &GameSource::gameHeldBack,
                     [&game] { game.failures->loaded("game " + game.location + " loads again"); });
    QObject::connect(&source, &GameSource::loadFailed, [this, &game](const QString& why) {
        if (game.gone) return;
        game.failures->failed(static_cast<int>(game.source->lastLoad().status),
                              "could not load " + why.toStdString());
    });
}

std::vector<std::string> ManyGames::folderGameFiles() const {
    std::vector<std::string> names;
    if (folder_.empty()) return names;
    const QStringList found =
        QDir(qtPath(folder_))
            .entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : found) names.push_back(QFile::encodeName(name).toStdString());
    return names;
}

void ManyGames::scanFolder() {
    const std::vector<std::string> files = folderGameFiles();
    for (auto& [name, game] : folderGames_) {
        const bool present = std::find(files.begin(), files.end(), name) != files.end();
        if (present == !game->gone) continue;
        game->gone = !present;
        outputs_.setGameGone(game->id, game->gone);
        log_.line("game " + game->location + (game->gone ? " is gone" : " is back"));
        if (game->gone) {
            game->source->timer().stop();
        } else {
            game->source->open(game->location);
            game->source->startMonitoring();
        }
    }
    for (const std::string& name : files) {
        if (folderGames_.contains(name)) continue;
        follow(joined(folder_, name), ids_.add(name), true);
        folderGames_[name] = games_.back().get();
    }
    for (auto& [name, game] : folderGames_) {
        if (!game->gone) game->source->checkForChange();
    }
}

}  // namespace kelvo
