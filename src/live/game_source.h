#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "files/file_system.h"
#include "game/game_reader.h"
#include "live/game_health.h"
#include "pages/game_snapshot.h"

namespace kelvo {

class HttpFetcher;

// The one live game of the program: it owns the location (a path, or an "http" address fetched
// into a local file), the one-second tick and its duties (change check, Update's periodic
// reload, heartbeat, fetch), a file watch that runs the change check at once, Pause/Resume and
// the shown game. Each complete load becomes a snapshot announced by gameChanged; a failed load
// changes nothing that is shown. The tick is a plain method; the timer only calls it, so tests
// call it directly. It needs no windows: the desktop shows its messages in message boxes,
// kelvo-serve writes them to its log.
class GameSource : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{1000};
    static constexpr std::chrono::seconds kUpdateEvery{8};
    static constexpr std::chrono::seconds kHeartbeatEvery{6};
    static constexpr std::chrono::seconds kFetchEvery{16};
    // A reload failing for longer says why the shown game is not the newest.
    static constexpr std::chrono::seconds kFailingShownAfter{10};
    static constexpr std::chrono::minutes kStaleAfter{2};
    // A game whose own figures disagree is shown once its file stayed unchanged this long.
    static constexpr std::chrono::seconds kSettleTime{1};
    // A file rewritten in place (the same file as at the last read) may hold the head of its new
    // version and the tail of the old one, well formed and with figures that agree: it is shown
    // once its size and time have stayed the same this long. A scoring program writes a version
    // within milliseconds; a pause this long means it has finished. A file renamed into place is
    // complete and is shown at once.
    static constexpr std::chrono::milliseconds kInPlaceSettle{150};
    static constexpr const char* kFetchedGame = "game.xml";

    // workCopyPath: this run's work copy; fetcher: the program's one HTTP fetch, shared with the
    // main window so that one busy flag guards both.
    GameSource(std::string workCopyPath, HttpFetcher& fetcher, QObject* parent = nullptr);

    // The heartbeat file the settings name; empty: none.
    void setHeartbeatFile(std::string aliveFile) { aliveFile_ = std::move(aliveFile); }
    // The heartbeat file, when the settings name one: the time, the date and the game file as
    // last opened.
    void writeHeartbeat() const;
    // The folder a fetched game is written to; empty: the current folder.
    void setFetchFolder(const std::string& folder) { fetchFolder_ = folder; }
    // Off: the source watches no file of its own, for a watch on the whole folder runs its
    // change check (many games in one folder); the tick still checks every second.
    void setWatchesFile(bool on) { watchesFile_ = on; }
    // Starts the one-second timer, which runs until the program ends.
    void startMonitoring() { tickTimer_.start(kTick); }
    // Stops every check and load for good, and writes no work copy from now on.
    void stop();
    QTimer& timer() { return tickTimer_; }

    // Follows a new location and loads it at once (gameOpened comes first, then the game); the
    // caller then shows the viewer modally.
    void open(const std::string& location);
    void reload();
    void tick();
    // The change check of the tick, also run at once when the file watch reports a write.
    void checkForChange();

    void togglePause();
    void resumeIfPaused();
    void update();
    void viewerClosed() { viewerOpen_ = false; }

    const SnapshotPtr& shownGame() const { return shown_; }
    const LoadResult& lastLoad() const { return lastLoad_; }
    GameHealth health(GameSnapshot::Clock::time_point now) const;
    const std::string& gamePath() const { return gamePath_; }
    const std::string& gameUrl() const { return gameUrl_; }
    const FileStamp& gameStamp() const { return gameStamp_; }
    bool paused() const { return paused_; }
    bool viewerOpen() const { return viewerOpen_; }
    bool updatePressed() const { return updatePressed_; }
    int heartbeatTicks() const { return heartbeatTicks_; }
    int fetchTicks() const { return fetchTicks_; }
    int notFoundCount() const { return notFoundCount_; }

signals:
    // Each complete load, once; every view shows this game.
    void gameChanged(kelvo::SnapshotPtr game);
    // A new location was opened: the viewer goes back to its opening state.
    void gameOpened();
    void statusText(const QString& text);
    // What would interrupt a person (a missing or too large file): the desktop shows it in a
    // message box, kelvo-serve writes it to its log.
    void message(const QString& text);
    // A reload or a fetch that did not give a complete game, with why; the shown game stays.
    void loadFailed(const QString& why);
    // A complete game held back until its file settles (sourcePath: the file it was read from):
    // the file is readable again, though the game is not shown yet.
    void gameHeldBack(const QString& sourcePath);
    void pausedChanged(bool paused);
    void healthChanged(const kelvo::GameHealth& health);

private:
    void watchGameFile();
    void reportMissingGame();
    void tellWhyNoGame();
    void reportTooLargeGame();
    void fetchGame();
    void tellHealth();
    bool holdUntilSettled(const GameModel& model, bool hasGoalList, bool inPlace);
    bool rewrittenInPlace(const std::optional<FileStamp>& before,
                          const std::optional<FileStamp>& after);

    std::string fetchedGamePath() const;

    std::string workCopyPath_;
    std::string fetchFolder_;
    HttpFetcher& httpFetcher_;
    QTimer tickTimer_;
    QFileSystemWatcher watch_;
    // Several notifications of one write run one change check.
    QTimer watchSettled_;
    // Looks again at a game held back until its file settles.
    QTimer settled_;
    struct Unsettled {
        FileStamp stamp;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<Unsettled> unsettled_;
    // The file of the last read, to tell a rewrite in place from a file renamed into place.
    FileStamp lastRead_;
    FileStamp shownStamp_;
    std::string aliveFile_;
    // The location as opened, which the heartbeat names.
    std::string openedLocation_;

    std::string gamePath_;
    std::string gameUrl_;
    FileStamp gameStamp_;
    SnapshotPtr shown_;
    LoadResult lastLoad_;
    std::optional<GameSnapshot::Clock::time_point> failingSince_;
    bool paused_ = false;
    bool viewerOpen_ = false;
    bool updatePressed_ = false;
    int refreshTicks_ = 0;
    int heartbeatTicks_ = 0;
    int fetchTicks_ = 0;
    int notFoundCount_ = 0;
    bool tooLargeReported_ = false;
    bool watchesFile_ = true;
};

}  // namespace kelvo

Q_DECLARE_METATYPE(kelvo::SnapshotPtr)
