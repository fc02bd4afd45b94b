#include "shell/kelvo_application.h"

#include <QApplication>
#include <QLabel>

#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "settings/announce_setting.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "shell/run_start.h"
#include "shell/test_probe.h"
#include "shell/web_publisher.h"
#include "viewer/desktop_announcements.h"
#include "viewer/desktop_feedback.h"
#include "viewer/display_colors.h"
#include "viewer/goal_announcer.h"
#include "viewer/live_views.h"
#include "viewer/message.h"
#include "viewer/player_window.h"
#include "viewer/viewer_window.h"

namespace kelvo {

KelvoApplication::KelvoApplication(std::string firstArgument)
    : firstArgument_(std::move(firstArgument)),
      startupError_(startRun(settings_, values_, firstArgument_)) {
    // A failed start-up only shows why (start), and the program ends.
    const bool started = startupError_.isEmpty();
    if (started) createServices();
    mainWindow_ = std::make_unique<MainWindow>(settings_, values_, firstArgument_);
    if (started) connectMainWindow();
}

KelvoApplication::~KelvoApplication() = default;

void KelvoApplication::createServices() {
    fetcher_ = std::make_unique<HttpFetcher>();
    // Only a work copy this run created is written: never a file of someone else's.
    source_ = std::make_unique<GameSource>(
        values_.workCopyCreated ? values_.settingsDir + "/" + values_.localCopyName : "",
        *fetcher_);
    source_->setStartupValues(values_.aliveFile, values_.gameFile);
    source_->writeHeartbeat();
    publisher_ = std::make_unique<WebPublisher>();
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
        values_.fetchSucceeded = fetcher_->fetchSucceeded();
    };
    links.openGame = [this](const std::string& location) { openGame(location); };
    links.openHelp = [this](const QString& document) { helpWindow().openDocument(document); };
    links.showOptions = [this] {
        OptionsDialog& options = optionsDialog();
        options.show();
        options.raise();
        options.activateWindow();
    };
    mainWindow_->setLinks(std::move(links));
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
        QObject::connect(optionsDialog_.get(), &OptionsDialog::webSettingsChanged, publisher_.get(),
                         [this](const WebSettings& web) { publisher_->apply(web); });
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
    connectLiveViews(*source_, *viewerWindow_, *playerWindow_);
}

void KelvoApplication::connectWebView() {
    // The page takes the viewer's colours as they are stored when each game comes.
    QObject::connect(source_.get(), &GameSource::gameChanged, publisher_.get(),
                     [this](const SnapshotPtr& game) {
                         DisplayColors colors;
                         readColors(settings_, colors);
                         publisher_->setColors(colors);
                         publisher_->publish(game);
                     });
    QObject::connect(publisher_.get(), &WebPublisher::addressChanged, mainWindow_.get(),
                     [this](const QString& address) { mainWindow_->showWebAddress(address); });
    // Told once in a message, as other failures are, and kept in the web view's tab.
    QObject::connect(publisher_.get(), &WebPublisher::startFailed, mainWindow_.get(),
                     [this](const QString& reason) {
                         mainWindow_->showWebAddress({}, reason);
                         showMessage(mainWindow_.get(),
                                     "The game is not served on the network: " + reason);
                     });
    QObject::connect(publisher_.get(), &WebPublisher::publishFailed, mainWindow_.get(),
                     [this](const QString& reason) { showMessage(mainWindow_.get(), reason); });
}

void KelvoApplication::serveFromCommandLine(std::string address, int port) {
    servedFromCommandLine_.emplace(std::move(address), port);
}

void KelvoApplication::startWebView() {
    if (servedFromCommandLine_) {
        WebSettings web;
        web.serve = true;
        web.port = servedFromCommandLine_->second;
        // Publishing is the stored choice: the command line only asks for the server.
        web.publishFolder = readWebSettings(settings_).publishFolder;
        publisher_->apply(web, servedFromCommandLine_->first);
    } else {
        publisher_->apply(readWebSettings(settings_));
    }
}

void KelvoApplication::openGame(const std::string& location) {
    // The files are read once, by the desktop's readers; the web view composes from a copy of
    // them, which the next View's reads leave as it is.
    publisher_->setStatFiles(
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
    exitWhenShown(*mainWindow_);
    mainWindow_->show();
    mainWindow_->activateWindow();
    return true;
}

void KelvoApplication::endCleanly() {
    ending_ = true;
    mainWindow_->close();
    // Every event loop returns, the viewer's and a message box's included.
    QCoreApplication::exit(0);
}

}  // namespace kelvo
