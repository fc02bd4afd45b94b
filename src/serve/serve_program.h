#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "live/live_outputs.h"
#include "pdf/card_cache.h"
#include "push/push_alerts.h"
#include "serve/card_folder.h"
#include "serve/load_failure_log.h"
#include "serve/many_games.h"
#include "serve/serve_log.h"
#include "serve/serve_options.h"
#include "web/event_pusher.h"

namespace kelvo {

// kelvo-serve: follows one game with the viewer's live game source and hands every snapshot to
// the web server and, when asked, to the publish folder; the server's events may also be pushed
// to a fan-out server. Given several games, or a folder of them, it follows each and shows a
// wall of them.
class ServeProgram {
public:
    explicit ServeProgram(ServeOptions options, ServeLog& log);

    // Reads the statistics files, starts the server and the publishing, and opens the game.
    // Empty, or the one-line reason the program cannot run.
    std::string start();
    // Closes every connection and finishes the file being published.
    void stop();

    unsigned short port() const { return port_; }
    const GameSource& source() const { return source_; }
    // The games followed when there are several; null with one.
    const ManyGames* manyGames() const { return manyGames_.get(); }

private:
    std::string startOutputs();
    std::string startManyGames();
    void readStatFiles();
    void connectSource();
    std::string startPublishing();
    std::string prepareFetchFolder(const std::string& location);
    void startPushing();
    std::string startAlerts();
    void startCards();

    ServeOptions options_;
    ServeLog& log_;
    LoadFailureLog failures_;
    HttpFetcher fetcher_;
    GameSource source_;
    // Before the outputs, whose server hands it the events: it is destroyed after the server.
    std::unique_ptr<web::EventPusher> pusher_;  // with --push only
    // Also before the outputs, whose server hands it the subscriptions: with --vapid-subject only.
    std::unique_ptr<push::PushAlerts> alerts_;
    LiveOutputs outputs_;
    std::unique_ptr<QTemporaryDir> fetchFolder_;
    // Draws the cards of the server, the publish folder and the cards folder.
    std::shared_ptr<CardCache> cards_;
    std::unique_ptr<CardFolder> cardFolder_;  // with --cards only
    // After the outputs, which it hands its games to.
    std::unique_ptr<ManyGames> manyGames_;
    unsigned short port_ = 0;
};

}  // namespace kelvo
