#include "live/game_source.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "files/file_checks.h"
#include "files/location.h"
#include "live/game_figures.h"
#include "live/http_fetcher.h"

namespace kelvo {

namespace {

constexpr int ticksIn(std::chrono::seconds every) {
    return static_cast<int>(every / GameSource::kTick);
}

// The system's long time format without the time-zone name, so the heartbeat shows the seconds
// and nothing else.
QString heartbeatTime() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.replace(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")), QStringLiteral(" "));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

QString fileName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

GameSource::GameSource(std::string workCopyPath, HttpFetcher& fetcher, QObject* parent)
    : QObject(parent), workCopyPath_(std::move(workCopyPath)), httpFetcher_(fetcher) {
    qRegisterMetaType<SnapshotPtr>();
    tickTimer_.setObjectName(QStringLiteral("timerMonitor"));
    connect(&tickTimer_, &QTimer::timeout, this, &GameSource::tick);
    watchSettled_.setSingleShot(true);
    watchSettled_.setInterval(0);
    connect(&watch_, &QFileSystemWatcher::fileChanged, &watchSettled_, qOverload<>(&QTimer::start));
    connect(&watch_, &QFileSystemWatcher::directoryChanged, &watchSettled_,
            qOverload<>(&QTimer::start));
    connect(&watchSettled_, &QTimer::timeout, this, [this] {
        watchGameFile();
        checkForChange();
    });
    settled_.setSingleShot(true);
    connect(&settled_, &QTimer::timeout, this, &GameSource::checkForChange);
    httpFetcher_.setViewerStatus([this](const QString& text) { emit statusText(text); });
}

void GameSource::stop() {
    tickTimer_.stop();
    watchSettled_.stop();
    settled_.stop();
    if (const QStringList watched = watch_.files() + watch_.directories(); !watched.isEmpty())
        watch_.removePaths(watched);
    workCopyPath_.clear();
}

void GameSource::open(const std::string& location) {
    openedLocation_ = location;
    if (isHttpAddress(location)) {
        gameUrl_ = location;
        gamePath_ = fetchedGamePath();
        QFile::remove(fileName(gamePath_));
    } else {
        gameUrl_.clear();
        gamePath_ = location;
    }
    gameStamp_ = FileStamp{};
    lastRead_ = FileStamp{};
    shownStamp_ = FileStamp{};
    unsettled_.reset();
    fileStampChanged(gamePath_, gameStamp_);
    if (const QStringList watched = watch_.files() + watch_.directories(); !watched.isEmpty())
        watch_.removePaths(watched);
    watchGameFile();
    // The views go back to their opening state before the new game's first snapshot.
    emit gameOpened();
    reload();
    if (!fileExists(gamePath_) && gameUrl_.empty()) reportMissingGame();
    viewerOpen_ = true;
    // The first tick after opening writes the heartbeat and fetches.
    heartbeatTicks_ = ticksIn(kHeartbeatEvery) - 1;
    fetchTicks_ = ticksIn(kFetchEvery) - 1;
}

std::string GameSource::fetchedGamePath() const {
    return fetchFolder_.empty() ? std::string(kFetchedGame) : fetchFolder_ + "/" + kFetchedGame;
}

// The file and its folder: the folder sees a write-then-rename, which drops the file's watch.
void GameSource::watchGameFile() {
    if (!watchesFile_ || !gameUrl_.empty() || gamePath_.empty() || isFtpAddress(gamePath_)) return;
    const QFileInfo info(fileName(gamePath_));
    const QString folder = info.absolutePath();
    if (!watch_.directories().contains(folder)) watch_.addPath(folder);
    if (info.isFile() && !watch_.files().contains(info.absoluteFilePath()))
        watch_.addPath(info.absoluteFilePath());
}

void GameSource::reportMissingGame() {
    const QString text = "Could not find the game file " + QString::fromStdString(gamePath_);
    if (notFoundCount_ == 0) {
        emit message(text);
    } else {
        emit statusText(text);
    }
    ++notFoundCount_;
}

// A message once, then the status text, as for a missing file; nothing of the file is read.
void GameSource::reportTooLargeGame() {
    const QString text = QString::fromStdString(tooLargeMessage(gamePath_));
    if (!tooLargeReported_) {
        emit message(text);
    } else {
        emit statusText(text);
    }
    tooLargeReported_ = true;
}

void GameSource::reload() {
    auto model = std::make_unique<GameModel>();
    GameReader loader(*model, workCopyPath_);
    const std::optional<FileStamp> before = fileStamp(gamePath_);
    lastLoad_ = loader.loadGame(gamePath_);
    const bool inPlace = rewrittenInPlace(before, fileStamp(gamePath_));
    const auto now = GameSnapshot::Clock::now();
    if (lastLoad_ && holdUntilSettled(*model, loader.hasGoalList(), inPlace)) {
        emit gameHeldBack(QString::fromStdString(loader.sourcePath()));
        tellHealth();
        return;
    }
    if (lastLoad_) {
        failingSince_.reset();
        tooLargeReported_ = false;
        shown_ = makeGameSnapshot(std::move(model), loader.sourcePath(), lastLoad_.contentHash,
                                  shown_.get(), now);
        shownStamp_ = lastRead_;
        emit gameChanged(shown_);
    } else {
        // Keep the shown game and look again at the next tick: the scoring program may be
        // halfway through rewriting the file.
        gameStamp_ = FileStamp{};
        if (!failingSince_) failingSince_ = now;
        // A fetched game that is missing has only not come yet.
        if (gameUrl_.empty() || lastLoad_.status != LoadResult::Status::kNotFound)
            emit loadFailed(fileName(gamePath_) + ": " +
                            QString::fromStdString(lastLoad_.description()));
        if (!shown_) tellWhyNoGame();
        if (lastLoad_.status == LoadResult::Status::kTooLarge) reportTooLargeGame();
    }
    tellHealth();
}

// Whether the file just read may be a version still being written in place: it is the file of
// the last read and changed since the shown version, or it changed while it was read. A new file
// that stayed still is complete, and so is the shown version's file read again unchanged.
bool GameSource::rewrittenInPlace(const std::optional<FileStamp>& before,
                                  const std::optional<FileStamp>& after) {
    const FileStamp previous = lastRead_;
    if (after) lastRead_ = *after;
    if (!before || !after || *before != *after) return true;
    return *after != shownStamp_ && sameFile(previous, *after);
}

// A file overwritten in place may for a moment hold the head of its new version and the tail of
// the old one, well formed and all: it is shown only once its stamp has stayed the same for a
// while, as we saw it, whatever the clocks say. Such a mix's figures also tend to disagree, and
// so may a hand-kept box score's: that waits until the file is a second old.
bool GameSource::holdUntilSettled(const GameModel& model, bool hasGoalList, bool inPlace) {
    using namespace std::chrono;
    const bool agree = figuresAgree(model, hasGoalList);
    if (agree && !inPlace) {
        unsettled_.reset();
        return false;
    }
    const std::optional<FileStamp> stamp = fileStamp(gamePath_);
    if (!stamp) return inPlace;
    const auto now = steady_clock::now();
    if (!unsettled_ || unsettled_->stamp != *stamp) unsettled_ = Unsettled{*stamp, now};
    const auto seen = duration_cast<nanoseconds>(now - unsettled_->since);
    nanoseconds wait = inPlace ? kInPlaceSettle - seen : nanoseconds::zero();
    if (!agree) {
        const auto age = system_clock::now().time_since_epoch() - nanoseconds(stamp->modifiedNs);
        wait = std::max(wait, kSettleTime - std::max(duration_cast<nanoseconds>(age), seen));
    }
    if (wait <= nanoseconds::zero()) {
        unsettled_.reset();
        return false;
    }
    gameStamp_ = FileStamp{};  // the next check reads it again
    settled_.start(ceil<milliseconds>(wait) + 1ms);
    return true;
}

// A missing local file has its own message; anything else says what is awaited.
void GameSource::tellWhyNoGame() {
    if (lastLoad_.status == LoadResult::Status::kNotFound && gameUrl_.empty()) return;
    QString text = "Waiting for the game file " + fileName(gamePath_);
    if (lastLoad_.status != LoadResult::Status::kNotFound)
        text += " (" + QString::fromStdString(lastLoad_.description()) + ")";
    emit statusText(text);
}

void GameSource::checkForChange() {
    if (paused_ || isFtpAddress(gamePath_)) return;
    if (fileStampChanged(gamePath_, gameStamp_)) {
        reload();
        refreshTicks_ = 0;
    }
}

void GameSource::tick() {
    if (isFtpAddress(gamePath_)) return;
    if (!paused_ && fileStampChanged(gamePath_, gameStamp_)) {
        reload();
        refreshTicks_ = 0;
    } else if (!paused_ && gameUrl_.empty() && updatePressed_) {
        // The stamp is forgotten one tick early, so that the change check of the last tick of
        // the interval reloads.
        if (refreshTicks_ >= ticksIn(kUpdateEvery) - 2 && fileExists(gamePath_))
            gameStamp_ = FileStamp{};
        ++refreshTicks_;
    }
    ++heartbeatTicks_;
    if (viewerOpen_ && heartbeatTicks_ >= ticksIn(kHeartbeatEvery)) {
        heartbeatTicks_ = 0;
        writeHeartbeat();
    }
    ++fetchTicks_;
    if (fetchTicks_ >= ticksIn(kFetchEvery) && !paused_ && !gameUrl_.empty()) {
        fetchGame();
        fetchTicks_ = 0;
    }
    tellHealth();
}

// Only a complete game replaces the last good fetched one: a server may answer with an error
// page or a cut-off file under a success status.
void GameSource::fetchGame() {
    const QString address = QString::fromStdString(gameUrl_);
    auto completeGame = [this](const QString& bodyFile) {
        GameModel scratch;
        GameReader loader(scratch, std::string());  // no work copy of a body on trial
        return static_cast<bool>(loader.loadGame(bodyFile.toStdString()));
    };
    httpFetcher_.startFetch(
        address, fileName(gamePath_), false,
        [this, address](bool succeeded) {
            if (succeeded) return;
            emit statusText("Could not load: " + address);
            emit loadFailed("Could not load: " + address);
        },
        completeGame);
}

void GameSource::writeHeartbeat() const {
    if (aliveFile_.empty()) return;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QByteArray beat = heartbeatTime().toLocal8Bit() + "\r\n" + date.toLocal8Bit() + "\r\n" +
                            QByteArray::fromStdString(openedLocation_) + "\r\n";
    // Replaced, not rewritten in place: a watcher must never read an empty heartbeat.
    replaceFileAtomically(aliveFile_, beat.toStdString());
}

void GameSource::togglePause() {
    paused_ = !paused_;
    emit pausedChanged(paused_);
}

void GameSource::resumeIfPaused() {
    if (paused_) togglePause();
}

void GameSource::update() {
    updatePressed_ = true;
    reload();
}

GameHealth GameSource::health(GameSnapshot::Clock::time_point now) const {
    GameHealth health;
    if (!shown_) return health;
    health.changedAt = shown_->changedAt;
    health.unchangedFor = std::chrono::duration_cast<std::chrono::minutes>(now - shown_->changedAt);
    if (failingSince_ && now - *failingSince_ > kFailingShownAfter) {
        health.state = GameHealth::State::kFailing;
        health.failure = lastLoad_.description();
    } else if (shown_->state.phase == GamePhase::Final) {
        health.state = GameHealth::State::kFinal;
    } else if (now - shown_->changedAt > kStaleAfter) {
        health.state = GameHealth::State::kStale;
    } else {
        health.state = GameHealth::State::kFresh;
    }
    return health;
}

void GameSource::tellHealth() {
    emit healthChanged(health(GameSnapshot::Clock::now()));
}

}  // namespace kelvo
