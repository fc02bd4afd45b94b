#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <string>

#include "shell/main_window_links.h"
#include "shell/startup_values.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kelvo {

class SettingsStore;

// White behind the window's pages, set as a palette: a style sheet would send all of the window's
// painting through the slower style-sheet style.
void paintWhite(QWidget* widget);

// The main window: names the game, season and career files and asks for the viewer. The start-up
// values it is given are fixed before it is made (startRun); it keeps its own copy.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(SettingsStore& settings, StartupValues values, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setLinks(MainWindowLinks links);
    // The status line, which the HTTP fetch writes while it runs.
    void showStatus(const QString& text);

    // The game file as last given: the field's text, or the game viewed.
    const std::string& gameFile() const { return gameFile_; }
    const std::string& seasonFile(int team) const { return seasonFile_[team]; }
    const std::string& careerFile(int team) const { return careerFile_[team]; }

    // The web view's page: the address to open and its QR code, or why the game is not served;
    // the page goes away when both are empty.
    void showWebAddress(const QString& address, const QString& problem = {});

    void onActivated();
    // The View procedure; fromButton tells whether the View button started it.
    void viewGame(bool fromButton);
    // The game named on the command line, viewed with the stored season and career files; the
    // window closes when the viewer has closed, which ends the program.
    void viewFromCommandLine(const std::string& location);
    void showSample();
    void openSetupHelp();
    void openViewerHelp();
    void showOptions();
    void exitProgram();

    void onGameFieldChanged() { fieldChanged(fields_[0]); }
    void onVisitorCareerFieldChanged() { fieldChanged(fields_[1]); }
    void onHomeCareerFieldChanged() { fieldChanged(fields_[2]); }
    void onVisitorSeasonFieldChanged() { fieldChanged(fields_[3]); }
    void onHomeSeasonFieldChanged() { fieldChanged(fields_[4]); }
    void browseForGame() { browseFor(fields_[0]); }
    void browseForVisitorCareer() { browseFor(fields_[1]); }
    void browseForHomeCareer() { browseFor(fields_[2]); }
    void browseForVisitorSeason() { browseFor(fields_[3]); }
    void browseForHomeSeason() { browseFor(fields_[4]); }

    static constexpr const char* kCaption =
        "Ovra For Soccer/Field Hockey - Game Viewer Version 1.16.00";
    static constexpr const char* kInitialCaption = "Kestrova For Soccer";

signals:
    // View: the season and career files are read, and the window is hidden until the viewer
    // on this game has closed.
    void viewRequested(const std::string& location);
    // The window has closed: the program ends.
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct FileField {
        QLineEdit* edit = nullptr;
        QPushButton* browse = nullptr;
        std::string* state = nullptr;
        const char* key = nullptr;
    };

    void createMenu();
    void createControls();
    QWidget* createViewPage();
    void addFileRow(QWidget* page, int top, FileField& field, const char* editName,
                    const char* browseName);
    void setFocusOrder();
    void connectSignals();

    void fieldChanged(const FileField& field);
    void browseFor(const FileField& field);
    QString chooseXmlFile(const QString& initialFolder);
    void readSeasonFiles();
    void readCareerFiles();
    bool readSeasonFileOf(int team);
    bool resolveLookup();
    void onClosing();

    SettingsStore& settings_;
    const StartupValues values_;
    MainWindowLinks links_;
    std::string gameFile_;
    std::array<std::string, 2> seasonFile_;
    std::array<std::string, 2> careerFile_;
    bool activated_ = false;
    bool workCopyRemoved_ = false;

    // The five file fields in the order of activation: Game, Career-V, Career-H, Season-V,
    // Season-H.
    std::array<FileField, 5> fields_;
    FileField& gameField_ = fields_[0];
    QFrame* topBand_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPushButton* viewButton_ = nullptr;
    QFrame* bottomBand_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QWidget* webPage_ = nullptr;
    QLabel* webAddressLabel_ = nullptr;
    QLabel* webQrCode_ = nullptr;
};

}  // namespace kelvo
