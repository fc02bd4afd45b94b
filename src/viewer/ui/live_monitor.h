#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "http_fetcher.h"
#include "text_utils.h"

namespace kelvo {

class TformLoadGame;
class TformPlayer;
class TformViewer;

// Follows a live game: opens the viewer on a game file or an "http" address, and on every tick
// reloads the file when it was rewritten, writes the heartbeat file and fetches an HTTP game. The
// tick is a plain method; the timer only calls it, so tests call it directly.
class LiveMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr const char* kFetchedGame = "game.xml";

    // fetcher: the program's one HTTP fetch, shared with the main window so that one busy flag
    // guards both.
    LiveMonitor(TformViewer& viewer, TformLoadGame& reader, TformPlayer& player,
                HttpFetcher& fetcher, QObject* parent = nullptr);

    // The start-up values the heartbeat reads at every write; they must outlive the monitor.
    void setStartupValues(const std::string& aliveFile, const std::string& gameFile);
    // Starts the one-second timer, which runs until the program ends.
    void startMonitoring() { timerMonitor_.start(kTickMs); }
    QTimer& timer() { return timerMonitor_; }

    // Prepares the viewer on a game; the caller then shows the viewer modally.
    void OpenGame(const std::string& location);
    void ReloadGame();
    void ComposePages();
    void timerMonitorTimer();

    void btnPauseClick();
    void lblPausedClick();
    void btnUpdateClick();
    void FormClose() { viewerOpen_ = false; }

    const std::string& gamePath() const { return gamePath_; }
    const std::string& gameUrl() const { return gameUrl_; }
    const FileStamp& gameStamp() const { return gameStamp_; }
    bool paused() const { return paused_; }
    bool viewerOpen() const { return viewerOpen_; }
    bool updatePressed() const { return updatePressed_; }
    int refreshTicks() const { return refreshTicks_; }
    int heartbeatTicks() const { return heartbeatTicks_; }
    int fetchTicks() const { return fetchTicks_; }
    int notFoundCount() const { return notFoundCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectViewer();
    void reportMissingGame();
    void writeHeartbeat() const;
    void showPausedLook();
    void setViewerStatus(const QString& text);

    TformViewer& viewer_;
    TformLoadGame& reader_;
    TformPlayer& player_;
    HttpFetcher& httpFetcher_;
    QTimer timerMonitor_;
    const std::string* aliveFile_ = nullptr;
    const std::string* gameFile_ = nullptr;

    std::string gamePath_;
    std::string gameUrl_;
    FileStamp gameStamp_;
    bool paused_ = false;
    bool viewerOpen_ = false;
    bool updatePressed_ = false;
    int refreshTicks_ = 0;
    int heartbeatTicks_ = 0;
    int fetchTicks_ = 0;
    int notFoundCount_ = 0;
};

}  // namespace kelvo
