/*
 * Follows a game while the viewer is open. OpenGame picks a local path or, for an http address,
 * the fetched game.xml, then loads it and primes the counters. Each one-second tick reloads when
 * the file stamp changed, writes the heartbeat every sixth tick and fetches an http game every
 * sixteenth. Pause stops reloading and fetching but not the heartbeat. A failed load keeps the
 * last pages and empties the stamp.
 */
#include "live_monitor.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTime>

#include "game_reader.h"
#include "message.h"
#include "tform_player.h"
#include "tform_viewer.h"
#include "viewer_widgets.h"

namespace kelvo {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

// The system's long time format without the time-zone name, so the heartbeat shows the seconds
// and nothing else.
QString heartbeatTime() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Qt's 't' letters name the time zone; each run of them is dropped with its spaces, so
    // "HH:mm:ss t" becomes "HH:mm:ss".
    format.replace(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")), QStringLiteral(" "));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

}  // namespace

LiveMonitor::LiveMonitor(TformViewer& viewer, TformLoadGame& reader, TformPlayer& player,
                         HttpFetcher& fetcher, QObject* parent)
    : QObject(parent), viewer_(viewer), reader_(reader), player_(player), httpFetcher_(fetcher) {
    timerMonitor_.setObjectName(QStringLiteral("timerMonitor"));
    connect(&timerMonitor_, &QTimer::timeout, this, &LiveMonitor::timerMonitorTimer);
    httpFetcher_.setViewerStatus([this](const QString& text) { setViewerStatus(text); });
    connectViewer();
}

void LiveMonitor::connectViewer() {
    auto* btnPause = viewer_.findChild<QPushButton*>(QStringLiteral("btnPause"));
    auto* btnUpdate = viewer_.findChild<QPushButton*>(QStringLiteral("btnUpdate"));
    connect(btnPause, &QPushButton::clicked, this, &LiveMonitor::btnPauseClick);
    connect(btnUpdate, &QPushButton::clicked, this, &LiveMonitor::btnUpdateClick);
    viewer_.findChild<QLabel*>(QStringLiteral("lblPaused"))->installEventFilter(this);
    connect(&viewer_, &QDialog::finished, this, &LiveMonitor::FormClose);
}

void LiveMonitor::setStartupValues(const std::string& aliveFile, const std::string& gameFile) {
    // Only the addresses are kept, so each heartbeat reads the strings as they are then.
    aliveFile_ = &aliveFile;
    gameFile_ = &gameFile;
}

void LiveMonitor::OpenGame(const std::string& location) {
    if (location.starts_with("http")) {
        gameUrl_ = location;
        // An http game is read from its local copy; removing an earlier copy means nothing loads
        // until a fetch writes one.
        gamePath_ = kFetchedGame;
        QFile::remove(QString::fromLatin1(kFetchedGame));
    } else {
        gameUrl_.clear();
        gamePath_ = location;
    }
    gameStamp_ = FileStamp{};
    fileStampChanged(gamePath_, gameStamp_);
    ReloadGame();
    viewer_.setPeriodButtonCaptions();
    // An http game has no copy before its first fetch, so only a local file is reported missing.
    if (!fileExists(gamePath_) && gameUrl_.empty()) reportMissingGame();
    viewerOpen_ = true;
    // The first tick raises these to 6 and 16, which passes both thresholds: the heartbeat and the
    // first fetch come at once, not after 6 and 16 seconds.
    heartbeatTicks_ = 5;
    fetchTicks_ = 15;
    auto* pages = viewer_.findChild<QTabWidget*>(QStringLiteral("pageControl"));
    pages->setCurrentWidget(viewer_.findChild<QWidget*>(QStringLiteral("tbStats")));
}

void LiveMonitor::reportMissingGame() {
    const QString text = "Could not find the game file " + QString::fromStdString(gamePath_);
    // Only the first miss pops up a box; later misses only show the text in lblInfo.
    if (notFoundCount_ == 0) {
        showMessage(&viewer_, text);
    } else {
        setViewerStatus(text);
    }
    ++notFoundCount_;
}

void LiveMonitor::ReloadGame() {
    if (reader_.loadGame(gamePath_)) {
        ComposePages();
    } else {
        // Keep the last good pages and look again at the next tick: the scoring program may be
        // halfway through rewriting the file.
        gameStamp_ = FileStamp{};
    }
}

void LiveMonitor::ComposePages() {
    viewer_.composeAndShow(reader_.sourcePath());
    if (player_.isVisible()) player_.RefreshPlayer();
}

void LiveMonitor::timerMonitorTimer() {
    // Nothing runs for an ftp location: no reload, heartbeat or fetch, and no counter moves.
    if (gamePath_.starts_with("ftp://")) return;
    if (!paused_ && fileStampChanged(gamePath_, gameStamp_)) {
        ReloadGame();
        refreshTicks_ = 0;
    } else if (!paused_ && gameUrl_.empty() && updatePressed_) {
        if (refreshTicks_ > 5 && fileExists(gamePath_)) gameStamp_ = FileStamp{};
        ++refreshTicks_;
    }
    ++heartbeatTicks_;
    if (viewerOpen_ && heartbeatTicks_ > 5) {
        heartbeatTicks_ = 0;
        writeHeartbeat();
    }
    ++fetchTicks_;
    // FetchHttpFile waits in a local event loop, or returns at once when the shared fetcher is
    // busy; either way the count restarts. A later stamp check picks up the new game.xml.
    if (fetchTicks_ > 15 && !paused_ && !gameUrl_.empty()) {
        httpFetcher_.FetchHttpFile(QString::fromStdString(gameUrl_),
                                   QString::fromLatin1(kFetchedGame), false);
        fetchTicks_ = 0;
    }
}

void LiveMonitor::writeHeartbeat() const {
    if (!aliveFile_ || aliveFile_->empty()) return;
    QFile file(QString::fromStdString(*aliveFile_));
    // Truncation leaves only the latest time, short date and game file name, each ending in CRLF.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    file.write(heartbeatTime().toLocal8Bit() + "\r\n" + date.toLocal8Bit() + "\r\n" +
               QByteArray::fromStdString(gameFile_ ? *gameFile_ : std::string()) + "\r\n");
}

void LiveMonitor::btnPauseClick() {
    paused_ = !paused_;
    showPausedLook();
}

// The label can only resume; clicking it while running does nothing.
void LiveMonitor::lblPausedClick() {
    if (paused_) btnPauseClick();
}

void LiveMonitor::showPausedLook() {
    const QColor band = paused_ ? kGrey : kNavy;
    setBackground(viewer_.findChild<QWidget*>(QStringLiteral("pnlTop")), band);
    setBackground(viewer_.findChild<QLabel*>(QStringLiteral("lblBoardLastPlay")), band);
    setBackground(viewer_.findChild<QLabel*>(QStringLiteral("lblBoardTmInfo")), band);
    viewer_.findChild<QPushButton*>(QStringLiteral("btnPause"))
        ->setText(paused_ ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    viewer_.findChild<QLabel*>(QStringLiteral("lblPaused"))->setVisible(paused_);
}

void LiveMonitor::btnUpdateClick() {
    // The flag stays set, so the tick's forced reloads go on after this immediate one.
    updatePressed_ = true;
    ReloadGame();
}

void LiveMonitor::setViewerStatus(const QString& text) {
    setLabelText(viewer_.findChild<QLabel*>(QStringLiteral("lblInfo")), text);
}

bool LiveMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        lblPausedClick();
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvo
