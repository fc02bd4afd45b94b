#include "kelvo_application.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "game_model.h"
#include "game_reader.h"
#include "http_fetcher.h"
#include "live_monitor.h"
#include "message.h"
#include "test_probe.h"
#include "tform_help.h"
#include "tform_main.h"
#include "tform_options.h"
#include "tform_player.h"
#include "tform_viewer.h"

namespace kelvo {

KelvoApplication::KelvoApplication(std::string firstArgument)
    : firstArgument_(std::move(firstArgument)), model_(std::make_unique<GameModel>()) {
    createWindows();
}

KelvoApplication::~KelvoApplication() = default;

void KelvoApplication::createWindows() {
    formMain_ = std::make_unique<TformMain>(settings_, values_, firstArgument_);
    // A failed start-up ends the program before any other window exists.
    if (!formMain_->startupError().isEmpty()) return;
    formLoadGame_ =
        std::make_unique<TformLoadGame>(*model_, values_.startDir + "/" + values_.localCopyName);
    formOptions_ = std::make_unique<TformOptions>(settings_);
    formViewer_ = std::make_unique<TformViewer>(*model_, settings_);
    formViewer_->setViewOnly(values_.viewOnly);
    formPlayer_ =
        std::make_unique<TformPlayer>(*model_, formLoadSeason_, formLoadCareer_, formViewer_.get());
    formHelp_ = std::make_unique<TformHelp>(formMain_.get());
    fetcher_ = std::make_unique<HttpFetcher>();
    monitor_ = std::make_unique<LiveMonitor>(*formViewer_, *formLoadGame_, *formPlayer_, *fetcher_);
    monitor_->setStartupValues(values_.aliveFile, values_.gameFile);
    connectWindows();
}

void KelvoApplication::connectWindows() {
    fetcher_->setMainStatus([this](const QString& text) { formMain_->lblInfo()->setText(text); });
    fetcher_->setMessageParent(formMain_.get());
    MainWindowLinks links;
    links.readSeasonFile = [this](int team, const std::string& file) {
        return formLoadSeason_.readSeasonFile(team, file);
    };
    links.readCareerFile = [this](int team, const std::string& file) {
        formLoadCareer_.readCareerFile(team, file);
    };
    links.fetchHttpFile = [this](const std::string& address, const std::string& localName,
                                 bool reportFailure) {
        fetcher_->FetchHttpFile(QString::fromStdString(address), QString::fromStdString(localName),
                                reportFailure);
        values_.fetchSucceeded = fetcher_->fetchSucceeded();
    };
    links.openGame = [this](const std::string& location) { OpenGame(location); };
    links.openHelp = [this](const QString& document) { formHelp_->openDocument(document); };
    links.showOptions = [this] {
        formOptions_->show();
        formOptions_->raise();
        formOptions_->activateWindow();
    };
    formMain_->setLinks(std::move(links));
    if (auto* help = formViewer_->findChild<QPushButton*>("btnHelp")) {
        QObject::connect(help, &QPushButton::clicked, formHelp_.get(), &TformHelp::btnHelpClick);
    }
    formViewer_->openPlayerFromLine = [this](int team, const std::string& line) {
        formPlayer_->OpenPlayerFromLine(team, line);
    };
    // Closing the main window ends the program, even with the help or options window open.
    QObject::connect(formMain_.get(), &TformMain::closed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
}

void KelvoApplication::OpenGame(const std::string& location) {
    monitor_->OpenGame(location);
    formViewer_->exec();
}

bool KelvoApplication::start() {
    if (!formMain_->startupError().isEmpty()) {
        showMessage(nullptr, formMain_->startupError());
        return false;
    }
    monitor_->startMonitoring();
    startTestProbe();
    exitWhenShown(*formMain_);
    formMain_->show();
    formMain_->activateWindow();
    return true;
}

}  // namespace kelvo
