#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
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

// The desktop's web view as its options choose it.
struct OutputChoice {
    bool serve = false;
    std::string bindAddress;
    int port = 0;
    std::string publishFolder;  // empty: none
    // The same server: the publish folder aside.
    bool sameServer(const OutputChoice& other) const {
        return serve == other.serve && bindAddress == other.bindAddress && port == other.port;
    }
};

// Where every game the live source announces goes besides the windows: the web server and the
// publish folder. The viewer and kelvo-serve both hand their games on through this one class:
// kelvo-serve starts each output once, the desktop applies its options as they change.
class LiveOutputs : public QObject {
    Q_OBJECT
public:
    // colors: the page's colours until setColors changes them; limits: the server's.
    explicit LiveOutputs(const WebColors& colors = {}, web::ServerLimits limits = {},
                         QObject* parent = nullptr);
    ~LiveOutputs() override;

    // Starts, restarts or stops the server and the publish folder as chosen; the folder is
    // written at once, so one that cannot be written is told when it is chosen.
    void apply(const OutputChoice& choice);
    // "http://HOST:PORT/" to open, or empty when not serving (after apply).
    const QString& address() const { return address_; }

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
    // The goal alerts: the server's subscription routes go to handler, and every game published
    // (its id on a wall, "" for the one game) to the sink too, live, whatever the publish delay.
    // Before the starts.
    using GameSink = std::function<void(const std::string& id, const SnapshotPtr& game)>;
    void setAlerts(web::WebServer::PushHandler handler, GameSink sink);
    void setStatFiles(PlayerStatFilesPtr files);
    // The score cards the server and the publish folders draw (web/card_route.h); before the
    // starts.
    void setCardRenderer(web::CardRendererPtr cards);

    // Both keep the newest game even while stopped, so a later start shows it at once.
    void publish(kelvo::SnapshotPtr game);

    // Several games instead of one, before the starts: the server shows a wall of them and each
    // game under "/g/<id>/"; the publish folder holds the wall, and each game in "g/<id>/".
    void enableWall();
    // game may be null before the game's first complete load.
    void publishGame(const std::string& id, SnapshotPtr game);
    // The game's file disappeared (or came back); its last game stays shown.
    void setGameGone(const std::string& id, bool gone);
    // The game is no longer shown: it leaves the wall, and its published folder is removed.
    void forgetGame(const std::string& id);

signals:
    // The address to open after a start, or empty after a stop (apply).
    void addressChanged(const QString& address);
    // Why the server did not start (apply); the viewer goes on without it.
    void startFailed(const QString& reason);
    // Why the publish folder cannot be used (apply); nothing is published until the choice
    // changes.
    void publishFailed(const QString& reason);

private:
    void applyServer(const OutputChoice& choice);
    void applyPublishing(const std::string& folder);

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
    OutputChoice applied_;
    QString address_;
    GameSink alertSink_;
};

// The address a phone on the same network opens: the first non-loopback IPv4 address of this
// computer when the server binds to every address, otherwise the bound one.
QString openAddress(const std::string& boundAddress, int port);

}  // namespace kelvo
