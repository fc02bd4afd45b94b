/*
 * Whole-program tests of KelvoApplication. The fixture lays out a start directory as installed,
 * with help documents and samples copied from the source tree, and captures the messages shown to
 * the user. Each test builds the application with the game named on the command line, empty for
 * none, calls start(), then drives menu actions and buttons by their object names. Runs that open
 * the viewer are checked from a timer, because the viewer holds control modally until it is
 * closed.
 */
#include "shell/kelvo_application.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include "settings/settings_store.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "start_dir.h"
#include "viewer/message.h"
#include "viewer/viewer_window.h"
#include "web/web_server.h"

namespace kelvo {
namespace {

// The program as a whole in a start directory laid out as installed: icon, help documents and
// the samples.
class Program : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"hsetup.rtf", "hviewer.rtf"}) copy("/data/", name);
        QDir().mkdir("samples");
        for (const char* name : {"sogame.xml", "vseas.xml", "hseas.xml", "hcar.xml"}) {
            copy("/samples/", std::string("samples/") + name, name);
        }
    }
    void copy(const std::string& from, const std::string& to, const std::string& name = "") {
        // For example, copy("/samples/", "samples/sogame.xml", "sogame.xml") reads
        // KELVO_SOURCE_DIR/samples/sogame.xml and writes samples/sogame.xml relative to the
        // current directory.
        const std::string source = KELVO_SOURCE_DIR + from + (name.empty() ? to : name);
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(QString::fromStdString(to));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(source), QString::fromStdString(to)))
            << source;
    }
    QString helpText() {
        return program_->helpWindow().findChild<QTextBrowser*>("memoHelp")->toPlainText();
    }

    StartDir dir_;
    MessageCapture messages_;
    // Each test constructs the application itself, after any setup it needs first, such as writing
    // settings or taking a port.
    std::unique_ptr<KelvoApplication> program_;
};

TEST_F(Program, StartsWithOnlyTheMainWindowShown) {
    program_ = std::make_unique<KelvoApplication>("");
    ASSERT_TRUE(program_->start());
    EXPECT_TRUE(program_->mainWindow().isVisible());
    EXPECT_FALSE(program_->viewerWindow().isVisible());
    EXPECT_FALSE(program_->helpWindow().isVisible());
    EXPECT_FALSE(program_->optionsDialog().isVisible());
    EXPECT_EQ(program_->values().localCopyName, "1.xml");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

// The settings, the run number and the heartbeat come before any window; of the windows only the
// main window is made at the start.
TEST_F(Program, StartsOnTheHeartbeatAndTheMainWindowAlone) {
    SettingsStore settings;
    settings.setPath(dir_.file("ovraso.ini"));
    // The heartbeat path is stored before the application exists, so its constructor finds it.
    settings.writeSetting("XML", "Alive", dir_.file("alive.txt"));
    program_ = std::make_unique<KelvoApplication>("");
    QFile alive(QString::fromStdString(dir_.file("alive.txt")));
    ASSERT_TRUE(alive.open(QIODevice::ReadOnly));
    // The constructor has already written the heartbeat before start() is called. Splitting on
    // '\n' gives four pieces, and the third is only "\r" because no game is named yet.
    const QList<QByteArray> lines = alive.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "\r");  // no game named yet
    ASSERT_TRUE(program_->start());
    QStringList windows;
    // Only top-level widgets named with the "form" prefix are counted, and of these only the main
    // window may exist.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName().startsWith("form")) windows << window->objectName();
    EXPECT_EQ(windows, QStringList{"formMain"});
}

TEST(ProgramStart, WithoutItsIconTheProgramShowsWhyAndFails) {
    StartDir dir(false);
    MessageCapture messages;
    KelvoApplication program("");
    EXPECT_FALSE(program.start());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].contains("soccer.ico"));
    EXPECT_FALSE(program.mainWindow().isVisible());
}

// A folder named like the settings file: the program starts on its defaults and says once that
// nothing it changes can be kept.
TEST_F(Program, ASettingsFolderIsReportedOnceAndTheProgramStarts) {
    // A folder takes the settings file's place; the expected message gives its full path and says
    // it is not a file.
    QDir().mkdir("ovraso.ini");
    program_ = std::make_unique<KelvoApplication>("");
    ASSERT_TRUE(program_->start());
    EXPECT_TRUE(program_->mainWindow().isVisible());
    EXPECT_EQ(program_->values().localCopyName, "1.xml");
    EXPECT_EQ(messages_.messages(),
              QStringList{QString::fromStdString("The settings cannot be stored: " + dir_.path() +
                                                 "/ovraso.ini is not a file.")});
}

// "--serve" on a port in use: told once in a message, and kept in the web view's tab.
TEST_F(Program, APortInUseIsToldInTheWindow) {
    web::WebServer other;
    // Port 0 lets the system choose a free port. The application is then sent to that same port,
    // so its own start of serving fails.
    const web::StartResult taken = other.start("127.0.0.1", 0);
    ASSERT_TRUE(taken) << taken.reason;
    program_ = std::make_unique<KelvoApplication>("");
    // The request to serve is given before start(), as a command-line option would be.
    program_->serveFromCommandLine("127.0.0.1", taken.port);
    ASSERT_TRUE(program_->start());
    const QString said = "Port " + QString::number(taken.port) + " is in use";
    EXPECT_EQ(messages_.messages(), QStringList{"The game is not served on the network: " + said});
    EXPECT_EQ(program_->mainWindow().findChild<QLabel*>("lblWebAddress")->text(),
              "The game is not served on the network: " + said);
}

TEST_F(Program, HelpMenuAndTheViewersHelpButtonOpenTheirDocuments) {
    program_ = std::make_unique<KelvoApplication>("");
    ASSERT_TRUE(program_->start());
    program_->mainWindow().findChild<QAction*>("Setup1")->trigger();
    EXPECT_TRUE(program_->helpWindow().isVisible());
    EXPECT_EQ(program_->helpWindow().windowTitle(), "Game Viewer Help");
    const QString setup = helpText();
    EXPECT_FALSE(setup.isEmpty());

    program_->viewerWindow().findChild<QPushButton*>("btnHelp")->click();
    EXPECT_EQ(program_->helpWindow().windowTitle(), "Game Viewer Help");
    const QString viewer = helpText();
    EXPECT_FALSE(viewer.isEmpty());
    EXPECT_NE(viewer, setup);

    program_->mainWindow().findChild<QAction*>("Viewer1")->trigger();
    EXPECT_EQ(helpText(), viewer);
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(Program, OptionsMenuShowsTheOptionsWindow) {
    program_ = std::make_unique<KelvoApplication>("");
    ASSERT_TRUE(program_->start());
    program_->mainWindow().findChild<QAction*>("Options1")->trigger();
    EXPECT_TRUE(program_->optionsDialog().isVisible());
    EXPECT_EQ(program_->optionsDialog().windowTitle(), "Options");
}

TEST_F(Program, SampleOpensTheViewerOnTheSampleGameWithItsSeasonFiles) {
    program_ = std::make_unique<KelvoApplication>("");
    ASSERT_TRUE(program_->start());
    QString homeScore;
    bool mainHidden = false;
    bool helpUsable = false;
    // The viewer runs modally: look at it, then close it as the user would.
    QTimer::singleShot(200, [&] {
        ViewerWindow& viewer = program_->viewerWindow();
        homeScore = viewer.findChild<QLabel*>("lblBoardHscore")->text();
        mainHidden = !program_->mainWindow().isVisible();
        viewer.findChild<QPushButton*>("btnHelp")->click();
        helpUsable =
            program_->helpWindow().isVisible() && program_->helpWindow().parentWidget() == &viewer;
        viewer.close();
    });
    program_->mainWindow().findChild<QAction*>("Sample1")->trigger();
    EXPECT_EQ(homeScore, "7");
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(helpUsable);  // opened from the modal viewer, it belongs to the viewer
    EXPECT_TRUE(program_->mainWindow().isVisible());
    EXPECT_TRUE(messages_.messages().isEmpty()) << messages_.messages().join("\n").toStdString();
    // The work copy 1.xml exists while the main window is open and must be removed when it closes.
    EXPECT_TRUE(dir_.exists("1.xml"));
    program_->mainWindow().close();
    EXPECT_FALSE(dir_.exists("1.xml"));
}

// "Kelvo game.xml": the program opens the viewer on the game itself, and its close ends the run
// with the work copy removed.
TEST_F(Program, AGameOnTheCommandLineOpensTheViewerThenTheRunEnds) {
    program_ = std::make_unique<KelvoApplication>("samples/sogame.xml");
    bool closed = false;
    // The run's end is seen through the main window's closed signal, waited for up to 20000 below.
    QObject::connect(&program_->mainWindow(), &MainWindow::closed, [&] { closed = true; });
    QString homeScore;
    QTimer::singleShot(200, [&] {
        ViewerWindow& viewer = program_->viewerWindow();
        homeScore = viewer.findChild<QLabel*>("lblBoardHscore")->text();
        viewer.close();
    });
    ASSERT_TRUE(program_->start());
    EXPECT_TRUE(waitUntil([&] { return closed; }, 20000));
    EXPECT_EQ(homeScore, "7");
    // After the run ends the main window names no game and the work copy is gone.
    EXPECT_EQ(program_->mainWindow().gameFile(), "");
    EXPECT_FALSE(dir_.exists("1.xml"));
    EXPECT_TRUE(messages_.messages().isEmpty()) << messages_.messages().join("\n").toStdString();
}

}  // namespace
}  // namespace kelvo
