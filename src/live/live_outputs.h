#pragma once

#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feeds/feeds.h"
#include "game/moments.h"
#include "pages/game_snapshot.h"
#include "stats/player_stat_files.h"
#include "web/folder_publisher.h"
#include "web/web_server.h"

namespace kelvo {

// Where every game the live source announces goes besides the windows: the web server and the
// publish folder. The viewer and kelvo-serve both hand their games on through this one class.
class LiveOutputs {
public:
    // colors: the page's colours until setColors changes them; limits: the server's.
    explicit LiveOutputs(const WebColors& colors = {}, web::ServerLimits limits = {});
    ~LiveOutputs();
    LiveOutputs(const LiveOutputs&) = delete;
    LiveOutputs& operator=(const LiveOutputs&) = delete;

    web::StartResult startServer(const std::string& address, unsigned short port);
    void stopServer();
    bool serving() const;

    // The games' folders of a wall start too; each one refused is told to the error sink.
    web::PublishStart startPublishing(
        const std::string& folder,
        web::FolderPublisher::Claim claim = web::FolderPublisher::Claim::kEmptyOrOwnFolder);
    void stopPublishing();
    bool publishing() const;
    // A write that failed after the start, from the publishing thread.
    void setPublishErrorSink(web::FolderPublisher::ErrorSink sink);
    // The published files run this far behind the game, for a stream's video delay.
    void setPublishDelay(std::chrono::seconds delay);

    void setColors(const WebColors& colors);
    // Each content the server's event stream sends is handed on here too (the push).
    void setContentSink(web::WebServer::ContentSink sink);
    void setStatFiles(PlayerStatFilesPtr files);
    // The score cards the server and the publish folders draw (web/card_route.h); before the
    // starts.
    void setCardRenderer(web::CardRendererPtr cards);

    // Both keep the newest game even while stopped, so a later start shows it at once.
    void publish(SnapshotPtr game);

    // Several games instead of one, before the starts: the server shows a wall of them and each
    // game under "/g/<id>/"; the publish folder holds the wall, and each game in "g/<id>/".
    void enableWall();
    // game may be null before the game's first complete load.
    void publishGame(const std::string& id, SnapshotPtr game);
    // The game's file disappeared (or came back); its last game stays shown.
    void setGameGone(const std::string& id, bool gone);
    // The game is no longer shown: it leaves the wall, and its published folder is removed.
    void forgetGame(const std::string& id);

private:
    struct WallGame {
        SnapshotPtr game;
        std::optional<Moment> lastMoment;
        bool gone = false;
        std::string entry;  // its line of games.json
        std::unique_ptr<web::FolderPublisher> folder;
    };
    void publishWall(WallGame& changed, const std::string& id);
    // games.json again, once for all the entries changed since it was last made.
    void writeWallList();
    void startGameFolder(WallGame& game, const std::string& id);

    WebColors colors_;
    web::CardRendererPtr cards_;
    std::unique_ptr<web::WebServer> server_;
    // The one game's, or the wall's.
    std::unique_ptr<web::FolderPublisher> folder_;
    bool wall_ = false;
    // Writes every game's folder: one thread, however many games. Before the games, which use it.
    std::unique_ptr<web::PublishThread> gamesThread_;
    std::map<std::string, WallGame> games_;
    std::vector<std::string> order_;
    std::uint64_t wallSequence_ = 0;
    std::string wallJson_;  // games.json as the wall's folder shows it
    QTimer wallChanged_;    // runs while games.json is older than its entries
    std::string folderPath_;
    web::FolderPublisher::Claim claim_ = web::FolderPublisher::Claim::kEmptyOrOwnFolder;
    web::FolderPublisher::ErrorSink errors_;
    std::chrono::seconds delay_{0};
};

}  // namespace kelvo
