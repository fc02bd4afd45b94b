#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "settings/settings_store.h"
#include "shell/startup_values.h"
#include "stats/career_reader.h"
#include "stats/player_stat_files.h"
#include "stats/season_reader.h"

namespace kelvo {

class DesktopAnnouncements;
class GameSource;
class GoalAnnouncer;
class HttpFetcher;
class LiveOutputs;
class HelpWindow;
class MainWindow;
class OptionsDialog;
class PlayerWindow;
class ViewerWindow;

// The program as a whole: the settings store, the start-up values, the live game source and every
// window. Only the main window is made at the start; each other window is made when first used
// and kept until the program ends.
class KelvoApplication {
public:
    // firstArgument: the first command-line argument, or an empty text.
    explicit KelvoApplication(std::string firstArgument);
    ~KelvoApplication();
    KelvoApplication(const KelvoApplication&) = delete;
    KelvoApplication& operator=(const KelvoApplication&) = delete;

    // Shows the main window. On a failed start-up shows why and answers false: the program then
    // ends with a failure status.
    bool start();
    // "--serve": serve on this address and port for this run, whatever the options say.
    void serveFromCommandLine(std::string address, int port);
    // Ends the program through the main window's close (which removes the work copy), from
    // wherever the event loop is: the viewer or a message may be open.
    void endCleanly();
    // A termination signal came: the start-up ends and the program with it.
    bool ending() const { return ending_; }

    const StartupValues& values() const { return values_; }
    SettingsStore& settings() { return settings_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    OptionsDialog& optionsDialog();
    ViewerWindow& viewerWindow();
    HelpWindow& helpWindow();
    LiveOutputs& liveOutputs() { return *outputs_; }

private:
    void createServices();
    void connectMainWindow();
    void createViewer();
    void openGame(const std::string& location);
    void viewCommandLineGame();
    void connectWebView();
    void startWebView();

    std::string firstArgument_;
    bool ending_ = false;
    SettingsStore settings_;
    StartupValues values_;
    // Why the run could not start; empty when it started.
    QString startupError_;
    // The readers hold no window; the player window refers to them from its creation on.
    SeasonReader seasonReader_;
    CareerReader careerReader_;

    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<OptionsDialog> optionsDialog_;
    std::unique_ptr<ViewerWindow> viewerWindow_;  // creates the colours window
    PlayerWindow* playerWindow_ = nullptr;        // owned by the viewer, over which it opens
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<HttpFetcher> fetcher_;
    std::unique_ptr<GameSource> source_;
    std::unique_ptr<LiveOutputs> outputs_;
    std::unique_ptr<DesktopAnnouncements> announcements_;
    std::unique_ptr<GoalAnnouncer> announcer_;
    std::optional<std::pair<std::string, int>> servedFromCommandLine_;
};

}  // namespace kelvo
