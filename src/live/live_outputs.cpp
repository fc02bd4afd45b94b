/*
 * Hands each game snapshot to the web server and the publish folder and, on a wall, keeps a folder
 * publisher and a games.json entry per game. apply compares the desktop's choice with what was
 * last applied and restarts only the output whose settings changed, then emits the address or the
 * reason it failed. publishGame, setGameGone and forgetGame rebuild one entry and restart a
 * zero-interval single-shot timer, so writeWallList rebuilds games.json once after all changes
 * made in the same event-loop pass. Every game folder shares one PublishThread, made on first need
 * and stopped before the folders.
 */
#include "live/live_outputs.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <algorithm>

#include "feeds/game_list.h"

Q_LOGGING_CATEGORY(lcOutputs, "kelvo.web")

namespace kelvo {

namespace {

QString hostOf(const std::string& bound) {
    if (bound != "0.0.0.0" && bound != "::") {
        const QString host = QString::fromStdString(bound);
        return host.contains(':') ? "[" + host + "]" : host;
    }
    // Takes the first non-loopback IPv4 address in the order the interface list returns; IPv6
    // addresses are skipped even when "::" was bound.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    // With no such address, for example on a machine with only loopback, the local loopback
    // address is used.
    return "127.0.0.1";
}

}  // namespace

QString openAddress(const std::string& boundAddress, int port) {
    return QString("http://%1:%2/").arg(hostOf(boundAddress)).arg(port);
}

LiveOutputs::LiveOutputs(const WebColors& colors, web::ServerLimits limits, QObject* parent)
    : QObject(parent),
      colors_(colors),
      server_(std::make_unique<web::WebServer>(colors, limits)),
      folder_(std::make_unique<web::FolderPublisher>(colors)) {
    // Single-shot with a zero interval, the timeout fires on the event loop's next pass, so any
    // number of start() calls in one pass lead to a single writeWallList.
    wallChanged_.setSingleShot(true);
    wallChanged_.setInterval(0);
    connect(&wallChanged_, &QTimer::timeout, this, [this] { writeWallList(); });
}

LiveOutputs::~LiveOutputs() = default;

void LiveOutputs::apply(const OutputChoice& choice) {
    // Each half checks only its own part of applied_, so changing the folder never restarts the
    // server and the other way round.
    applyPublishing(choice.publishFolder);
    applyServer(choice);
}

void LiveOutputs::applyServer(const OutputChoice& choice) {
    // The skip needs both the same settings and a running state that matches serve, so a server
    // that is chosen but not running is started again.
    if (choice.sameServer(applied_) && serving() == choice.serve) return;
    applied_.serve = choice.serve;
    applied_.bindAddress = choice.bindAddress;
    applied_.port = choice.port;
    // The old server is stopped and the address cleared before the new start, so a failed start
    // leaves listeners with an empty address rather than the old one.
    stopServer();
    address_.clear();
    if (!choice.serve) {
        emit addressChanged(address_);
        return;
    }
    const web::StartResult started =
        startServer(choice.bindAddress, static_cast<unsigned short>(choice.port));
    if (!started) {
        qCWarning(lcOutputs) << "web view not started:" << started.description().c_str();
        emit addressChanged(address_);
        emit startFailed(QString::fromStdString(started.description()));
        return;
    }
    // The address takes the port from the start result, not the chosen one.
    address_ = openAddress(choice.bindAddress, started.port);
    emit addressChanged(address_);
}

void LiveOutputs::applyPublishing(const std::string& folder) {
    // An unchanged folder returns at once, even when its last start failed, so a refused folder is
    // tried again only after the choice changes; an empty folder leaves publishing stopped.
    if (folder == applied_.publishFolder) return;
    applied_.publishFolder = folder;
    stopPublishing();
    if (folder.empty()) return;
    if (const web::PublishStart started = startPublishing(folder); !started) {
        const std::string why = started.description();
        qCWarning(lcOutputs) << "not publishing:" << why.c_str();
        emit publishFailed(QString::fromLocal8Bit(
            ("The game cannot be published to " + folder + ": " + why).c_str()));
    }
}

web::StartResult LiveOutputs::startServer(const std::string& address, unsigned short port) {
    return server_->start(address, port);
}

void LiveOutputs::stopServer() {
    server_->stop();
}

bool LiveOutputs::serving() const {
    return server_->running();
}

web::PublishStart LiveOutputs::startPublishing(const std::string& folder,
                                               web::FolderPublisher::Claim claim) {
    // Kept so that games added later by publishGame build "<folder>/g/<id>" with the same claim.
    folderPath_ = folder;
    claim_ = claim;
    // On a wall, games.json is made and handed to the publisher before its start, so the list is
    // there from the first write.
    if (wall_) {
        writeWallList();
        folder_->publishFiles(web::publishedWallFiles(wallJson_));
    }
    // The wall's folder first: the games' folders inside it would make it look taken.
    web::PublishStart started = folder_->start(folder, claim);
    // A refused wall folder starts no game folders; without a wall there are none to start.
    if (!started || !wall_) return started;
    // Games start in first-arrival order; games_[id] always finds an entry because order_ and
    // games_ gain and lose ids together.
    for (const std::string& id : order_) startGameFolder(games_[id], id);
    return started;
}

void LiveOutputs::stopPublishing() {
    // First, so that no other game's files begin while the games stop one by one.
    if (gamesThread_) gamesThread_->stop();
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->stop();
    }
    // The game publishers are kept, stopped; startGameFolder makes a new thread and replaces each
    // publisher at the next start.
    gamesThread_.reset();
    folder_->stop();
}

bool LiveOutputs::publishing() const {
    return folder_->running();
}

void LiveOutputs::setPublishErrorSink(web::FolderPublisher::ErrorSink sink) {
    // Kept for the game folders startGameFolder makes later, copied to every existing one, and
    // moved into folder_ only last.
    errors_ = sink;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setErrorSink(sink);
    }
    folder_->setErrorSink(std::move(sink));
}

void LiveOutputs::setPublishDelay(std::chrono::seconds delay) {
    // Kept for game folders made later, as with the error sink.
    delay_ = delay;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setDelay(delay);
    }
    folder_->setDelay(delay);
}

void LiveOutputs::setColors(const WebColors& colors) {
    // Equal colours return here, which spares rebuilding every wall entry.
    if (colors == colors_) return;
    colors_ = colors;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setColors(colors);
    }
    // Every entry names its teams' colours.
    for (const std::string& id : order_) publishWall(games_[id], id);
    // On a wall, folder_ is not handed the colours; they reach its games.json through the entries
    // rebuilt above.
    if (!wall_) folder_->setColors(colors);
    server_->setColors(colors);
}

void LiveOutputs::setContentSink(web::WebServer::ContentSink sink) {
    server_->setContentSink(std::move(sink));
}

void LiveOutputs::setCardRenderer(web::CardRendererPtr cards) {
    cards_ = cards;
    folder_->setCardRenderer(cards);
    server_->setCardRenderer(std::move(cards));
}

void LiveOutputs::setStatFiles(PlayerStatFilesPtr files) {
    folder_->setStatFiles(files);
    server_->setStatFiles(std::move(files));
}

void LiveOutputs::setAlerts(web::WebServer::PushHandler handler, GameSink sink) {
    server_->setPushHandler(std::move(handler));
    alertSink_ = std::move(sink);
}

void LiveOutputs::publish(SnapshotPtr game) {
    // The one game goes to the alert sink under the id "" and before either output, whatever the
    // publish delay.
    if (alertSink_ && game) alertSink_("", game);
    folder_->publish(game);
    server_->publish(std::move(game));
}

void LiveOutputs::enableWall() {
    wall_ = true;
    server_->enableWall();
    wallJson_ = gameListJson(0, {});
}

void LiveOutputs::publishGame(const std::string& id, SnapshotPtr game) {
    // try_emplace makes an empty WallGame only for a new id, and only then is the id appended, so
    // order_ holds each id once, in first-arrival order.
    auto [found, added] = games_.try_emplace(id);
    WallGame& listed = found->second;
    if (added) order_.push_back(id);
    // A snapshot without moments keeps the entry's last moment from an earlier snapshot.
    if (game && !game->moments.empty()) listed.lastMoment = game->moments.back();
    // Another game in the same file: the last moment was the other game's.
    if (game && listed.game && !sameGame(listed.game->model, game->model))
        listed.lastMoment.reset();
    // A null game keeps the previous snapshot, yet the entry and the server are still updated.
    if (game) listed.game = game;
    if (alertSink_ && game) alertSink_(id, game);
    // A new game gets its folder here only while publishing runs; otherwise startPublishing starts
    // it later from order_.
    if (added && folder_->running()) startGameFolder(listed, id);
    if (listed.folder && game) listed.folder->publish(game);
    publishWall(listed, id);
    server_->publishGame(id, std::move(game));
}

void LiveOutputs::setGameGone(const std::string& id, bool gone) {
    const auto found = games_.find(id);
    // Unknown ids and an unchanged state return without touching the wall or the server.
    if (found == games_.end() || found->second.gone == gone) return;
    found->second.gone = gone;
    publishWall(found->second, id);
    server_->setGameGone(id, gone);
}

void LiveOutputs::forgetGame(const std::string& id) {
    const auto found = games_.find(id);
    if (found == games_.end()) return;
    // The folder is stopped before its written files are removed, so no later write of it follows
    // the removal.
    if (const auto& folder = found->second.folder) {
        folder->stop();
        folder->removeWrittenFiles();
    }
    games_.erase(found);
    order_.erase(std::find(order_.begin(), order_.end(), id));
    // No entry is rebuilt, but the sequence rises and the timer starts, so games.json is written
    // again without this game.
    ++wallSequence_;
    wallChanged_.start();
    server_->forgetGame(id);
}

// The changed game's line of games.json; the list itself is made once the changes that came
// together are all in: a folder of a thousand games would otherwise make it a thousand times.
void LiveOutputs::publishWall(WallGame& changed, const std::string& id) {
    const Moment* last = changed.lastMoment ? &*changed.lastMoment : nullptr;
    changed.entry = gameListEntryJson({id, changed.game, last, changed.gone}, colors_);
    // Every change raises the sequence the list carries: three publishGame calls in one pass raise
    // it by 3 and write games.json once.
    ++wallSequence_;
    wallChanged_.start();
}

void LiveOutputs::writeWallList() {
    // Also called directly from startPublishing, so a pending timeout is stopped to avoid making
    // the same list again.
    wallChanged_.stop();
    std::vector<std::string> entries;
    entries.reserve(order_.size());
    for (const std::string& listed : order_) entries.push_back(games_[listed].entry);
    wallJson_ = gameListJson(wallSequence_, entries);
    // While stopped, only wallJson_ is updated; startPublishing writes it at the next start.
    if (folder_->running()) folder_->publishFiles(web::publishedWallFiles(wallJson_));
}

void LiveOutputs::startGameFolder(WallGame& game, const std::string& id) {
    if (!gamesThread_) gamesThread_ = std::make_unique<web::PublishThread>();
    // Assigning destroys any earlier, stopped publisher of this game.
    game.folder = std::make_unique<web::FolderPublisher>(colors_, gamesThread_.get());
    game.folder->setDelay(delay_);
    game.folder->setCardRenderer(cards_);
    if (errors_) game.folder->setErrorSink(errors_);
    if (game.game) game.folder->publish(game.game);
    // A folder path "/srv/wall" and id "a" give "/srv/wall/g/a".
    const std::string folder = folderPath_ + "/g/" + id;
    // A refused game folder is reported only through the error sink; without a sink nothing tells
    // of it.
    if (const web::PublishStart started = game.folder->start(folder, claim_); !started && errors_)
        errors_("cannot publish " + id + " to " + folder + ": " + started.description());
}

}  // namespace kelvo
