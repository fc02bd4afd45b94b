#include "shell/kelvo_application.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "settings/announce_setting.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "shell/run_start.h"
#include "shell/test_probe.h"
#include "shell/web_outputs.h"
#include "viewer/desktop_announcements.h"
#include "viewer/desktop_feedback.h"
#include "viewer/display_colors.h"
#include "viewer/goal_announcer.h"
#include "viewer/live_views.h"
#include "viewer/message.h"
#include "viewer/player_window.h"
#include "viewer/viewer_window.h"

Q_LOGGING_CATEGORY(lcWeb, "kelvo.web")

namespace kelvo {

KelvoApplication::KelvoApplication(std::string firstArgument)
    : firstArgument_(std::move(firstArgument)),
      startupError_(startRun(settings_, values_, firstArgument_)) {
    // A failed start-up only shows why (start), and the program ends.
    const bool started = startupError_.isEmpty();
    if (started) createServices();
    mainWindow_ = std::make_unique<MainWindow>(settings_, values_);
    if (started) connectMainWindow();
}

KelvoApplication::~KelvoApplication() = default;

void KelvoApplication::createServices() {
    fetcher_ = std::make_unique<HttpFetcher>();
    // Only a work copy this run created is written: never a file of someone else's.
    source_ = std::make_unique<GameSource>(
        values_.workCopyCreated ? values_.settingsDir + "/" + values_.localCopyName : "",
        *fetcher_);
    source_->setHeartbeatFile(values_.aliveFile);
    source_->writeHeartbeat();
    outputs_ = std::make_unique<LiveOutputs>();
    outputs_->setPublishErrorSink(
        [](const std::string& text) { qCWarning(lcWeb) << "publishing:" << text.c_str(); });
    announcements_ = std::make_unique<DesktopAnnouncements>();
    announcer_ = std::make_unique<GoalAnnouncer>(*announcements_);
    announcer_->setEnabled(readAnnounceGoals(settings_));
    QObject::connect(source_.get(), &GameSource::gameChanged, announcer_.get(),
                     &GoalAnnouncer::showGame);
}

void KelvoApplication::connectMainWindow() {
    fetcher_->setMainStatus([this](const QString& text) { mainWindow_->showStatus(text); });
    showFetchOnDesktop(*fetcher_, mainWindow_.get());
    MainWindowLinks links;
    links.readSeasonFile = [this](int team, const std::string& file) {
        return seasonReader_.readSeasonFile(team, file);
    };
    links.readCareerFile = [this](int team, const std::string& file) {
        careerReader_.readCareerFile(team, file);
    };
    links.fetchHttpFile = [this](const std::string& address, const std::string& localName,
                                 bool reportFailure) {
        fetcher_->fetch(QString::fromStdString(address), QString::fromStdString(localName),
                        reportFailure);
        return fetcher_->fetchSucceeded();
    };
    links.openHelp = [this](const QString& document) { helpWindow().openDocument(document); };
    links.showOptions = [this] {
        OptionsDialog& options = optionsDialog();
        options.show();
        options.raise();
        options.activateWindow();
    };
    mainWindow_->setLinks(std::move(links));
    QObject::connect(mainWindow_.get(), &MainWindow::viewRequested, mainWindow_.get(),
                     [this](const std::string& location) { openGame(location); });
    connectWebView();
    // The work copy is gone with the main window's close: no later load may write it again.
    QObject::connect(mainWindow_.get(), &MainWindow::closed, source_.get(), &GameSource::stop);
    // Closing the main window ends the program, even with the help or options window open.
    QObject::connect(mainWindow_.get(), &MainWindow::closed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
}

OptionsDialog& KelvoApplication::optionsDialog() {
    if (!optionsDialog_) {
        optionsDialog_ = std::make_unique<OptionsDialog>(settings_);
        optionsDialog_->setViewOnly(values_.viewOnly);
        QObject::connect(optionsDialog_.get(), &OptionsDialog::webSettingsChanged, outputs_.get(),
                         [this](const WebSettings& web) { outputs_->apply(outputChoice(web)); });
        QObject::connect(optionsDialog_.get(), &OptionsDialog::announceGoalsChanged,
                         announcer_.get(), &GoalAnnouncer::setEnabled);
    }
    return *optionsDialog_;
}

HelpWindow& KelvoApplication::helpWindow() {
    if (!helpWindow_) helpWindow_ = std::make_unique<HelpWindow>(mainWindow_.get());
    return *helpWindow_;
}

ViewerWindow& KelvoApplication::viewerWindow() {
    if (!viewerWindow_) createViewer();
    return *viewerWindow_;
}

void KelvoApplication::createViewer() {
    viewerWindow_ = std::make_unique<ViewerWindow>(settings_);
    viewerWindow_->setViewOnly(values_.viewOnly);
    playerWindow_ = new PlayerWindow(seasonReader_, careerReader_, viewerWindow_.get());
    QObject::connect(viewerWindow_.get(), &ViewerWindow::helpRequested, viewerWindow_.get(),
                     [this] { helpWindow().showHelp(); });
    QObject::connect(
        viewerWindow_.get(), &ViewerWindow::storedColorsChanged, outputs_.get(),
        [this](const DisplayColors& colors) { outputs_->setColors(webColors(colors)); });
    connectLiveViews(*source_, *viewerWindow_, *playerWindow_);
}

void KelvoApplication::connectWebView() {
    QObject::connect(source_.get(), &GameSource::gameChanged, outputs_.get(),
                     &LiveOutputs::publish);
    QObject::connect(outputs_.get(), &LiveOutputs::addressChanged, mainWindow_.get(),
                     [this](const QString& address) { mainWindow_->showWebAddress(address); });
    // Told once in a message, as other failures are, and kept in the web view's tab.
    QObject::connect(outputs_.get(), &LiveOutputs::startFailed, mainWindow_.get(),
                     [this](const QString& reason) {
                         mainWindow_->showWebAddress({}, reason);
                         showMessage(mainWindow_.get(),
                                     "The game is not served on the network: " + reason);
                     });
    QObject::connect(outputs_.get(), &LiveOutputs::publishFailed, mainWindow_.get(),
                     [this](const QString& reason) { showMessage(mainWindow_.get(), reason); });
}

void KelvoApplication::serveFromCommandLine(std::string address, int port) {
    servedFromCommandLine_.emplace(std::move(address), port);
}

void KelvoApplication::startWebView() {
    // The viewer's colours as stored, until the viewer reads or stores them again.
    DisplayColors colors;
    readColors(settings_, colors);
    outputs_->setColors(webColors(colors));
    if (servedFromCommandLine_) {
        WebSettings web;
        web.serve = true;
        web.port = servedFromCommandLine_->second;
        // Publishing is the stored choice: the command line only asks for the server.
        web.publishFolder = readWebSettings(settings_).publishFolder;
        outputs_->apply(outputChoice(web, servedFromCommandLine_->first));
    } else {
        outputs_->apply(outputChoice(readWebSettings(settings_)));
    }
}

void KelvoApplication::openGame(const std::string& location) {
    // The files are read once, by the desktop's readers; the web view composes from a copy of
    // them, which the next View's reads leave as it is.
    outputs_->setStatFiles(
        std::make_shared<const PlayerStatFiles>(PlayerStatFiles{seasonReader_, careerReader_}));
    ViewerWindow& viewer = viewerWindow();
    source_->open(location);
    viewer.exec();
}

bool KelvoApplication::start() {
    if (!startupError_.isEmpty()) {
        showMessage(nullptr, startupError_);
        return false;
    }
    // Once: the program runs on with its defaults, only nothing it changes will be kept.
    if (!settings_.canStore()) {
        showMessage(mainWindow_.get(),
                    "The settings cannot be stored: " + QString::fromStdString(settings_.path()) +
                        " is not a file.");
    }
    if (ending_) return false;
    source_->startMonitoring();
    startWebView();
    startTestProbe();
    // The start-up measurement ends the run at the main window's first paint: no game is opened.
    const bool measuring = exitWhenShown(*mainWindow_);
    mainWindow_->show();
    mainWindow_->activateWindow();
    // From the event loop: the viewer runs a modal loop of its own.
    if (!firstArgument_.empty() && !values_.viewOnly && !measuring)
        QTimer::singleShot(0, mainWindow_.get(), [this] { viewCommandLineGame(); });
    return true;
}

void KelvoApplication::viewCommandLineGame() {
    // A termination signal may have closed the window first: the run is over.
    if (!mainWindow_->isVisible()) return;
    mainWindow_->viewFromCommandLine(firstArgument_);
}

void KelvoApplication::endCleanly() {
    ending_ = true;
    mainWindow_->close();
    // Every event loop returns, the viewer's and a message box's included.
    QCoreApplication::exit(0);
}

}  // namespace kelvo
