#include "live/live_outputs.h"

#include <algorithm>

#include "feeds/game_list.h"

namespace kelvo {

LiveOutputs::LiveOutputs(const WebColors& colors, web::ServerLimits limits)
    : colors_(colors),
      server_(std::make_unique<web::WebServer>(colors, limits)),
      folder_(std::make_unique<web::FolderPublisher>(colors)) {
    wallChanged_.setSingleShot(true);
    wallChanged_.setInterval(0);
    QObject::connect(&wallChanged_, &QTimer::timeout, [this] { writeWallList(); });
}

LiveOutputs::~LiveOutputs() = default;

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
    folderPath_ = folder;
    claim_ = claim;
    if (wall_) {
        writeWallList();
        folder_->publishFiles(web::publishedWallFiles(wallJson_));
    }
    // The wall's folder first: the games' folders inside it would make it look taken.
    web::PublishStart started = folder_->start(folder, claim);
    if (!started || !wall_) return started;
    for (const std::string& id : order_) startGameFolder(games_[id], id);
    return started;
}

void LiveOutputs::stopPublishing() {
    // First, so that no other game's files begin while the games stop one by one.
    if (gamesThread_) gamesThread_->stop();
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->stop();
    }
    gamesThread_.reset();
    folder_->stop();
}

bool LiveOutputs::publishing() const {
    return folder_->running();
}

void LiveOutputs::setPublishErrorSink(web::FolderPublisher::ErrorSink sink) {
    errors_ = sink;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setErrorSink(sink);
    }
    folder_->setErrorSink(std::move(sink));
}

void LiveOutputs::setPublishDelay(std::chrono::seconds delay) {
    delay_ = delay;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setDelay(delay);
    }
    folder_->setDelay(delay);
}

void LiveOutputs::setColors(const WebColors& colors) {
    colors_ = colors;
    for (auto& [id, game] : games_) {
        if (game.folder) game.folder->setColors(colors);
    }
    // Every entry names its teams' colours.
    for (const std::string& id : order_) publishWall(games_[id], id);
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

void LiveOutputs::publish(SnapshotPtr game) {
    folder_->publish(game);
    server_->publish(std::move(game));
}

void LiveOutputs::enableWall() {
    wall_ = true;
    server_->enableWall();
    wallJson_ = gameListJson(0, {});
}

void LiveOutputs::publishGame(const std::string& id, SnapshotPtr game) {
    auto [found, added] = games_.try_emplace(id);
    WallGame& listed = found->second;
    if (added) order_.push_back(id);
    if (game && !game->moments.empty()) listed.lastMoment = game->moments.back();
    // Another game in the same file: the last moment was the other game's.
    if (game && listed.game && !sameGame(listed.game->model, game->model))
        listed.lastMoment.reset();
    if (game) listed.game = game;
    if (added && folder_->running()) startGameFolder(listed, id);
    if (listed.folder && game) listed.folder->publish(game);
    publishWall(listed, id);
    server_->publishGame(id, std::move(game));
}

void LiveOutputs::setGameGone(const std::string& id, bool gone) {
    const auto found = games_.find(id);
    if (found == games_.end() || found->second.gone == gone) return;
    found->second.gone = gone;
    publishWall(found->second, id);
    server_->setGameGone(id, gone);
}

void LiveOutputs::forgetGame(const std::string& id) {
    const auto found = games_.find(id);
    if (found == games_.end()) return;
    if (const auto& folder = found->second.folder) {
        folder->stop();
        folder->removeWrittenFiles();
    }
    games_.erase(found);
    order_.erase(std::find(order_.begin(), order_.end(), id));
    ++wallSequence_;
    wallChanged_.start();
    server_->forgetGame(id);
}

// The changed game's line of games.json; the list itself is made once the changes that came
// together are all in: a folder of a thousand games would otherwise make it a thousand times.
void LiveOutputs::publishWall(WallGame& changed, const std::string& id) {
    const Moment* last = changed.lastMoment ? &*changed.lastMoment : nullptr;
    changed.entry = gameListEntryJson({id, changed.game, last, changed.gone}, colors_);
    ++wallSequence_;
    wallChanged_.start();
}

void LiveOutputs::writeWallList() {
    wallChanged_.stop();
    std::vector<std::string> entries;
    entries.reserve(order_.size());
    for (const std::string& listed : order_) entries.push_back(games_[listed].entry);
    wallJson_ = gameListJson(wallSequence_, entries);
    if (folder_->running()) folder_->publishFiles(web::publishedWallFiles(wallJson_));
}

void LiveOutputs::startGameFolder(WallGame& game, const std::string& id) {
    if (!gamesThread_) gamesThread_ = std::make_unique<web::PublishThread>();
    game.folder = std::make_unique<web::FolderPublisher>(colors_, gamesThread_.get());
    game.folder->setDelay(delay_);
    game.folder->setCardRenderer(cards_);
    if (errors_) game.folder->setErrorSink(errors_);
    if (game.game) game.folder->publish(game.game);
    const std::string folder = folderPath_ + "/g/" + id;
    if (const web::PublishStart started = game.folder->start(folder, claim_); !started && errors_)
        errors_("cannot publish " + id + " to " + folder + ": " + started.description());
}

}  // namespace kelvo
