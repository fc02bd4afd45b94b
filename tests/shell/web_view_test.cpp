/*
 * Tests the web choices in the options dialog, the LiveOutputs start and address helpers, the main
 * window's web tab, and the whole application serving or publishing a game. Choices are stored
 * through SettingsStore in a fresh start directory, read back with readWebSettings, and announced
 * through webSettingsChanged, which QSignalSpy counts. The ServedProgram tests start a
 * KelvoApplication and trigger the sample game. They close the viewer from a single-shot timer
 * whose callback also fetches served JSON or reads a label. The checks after the trigger rely on
 * that callback having run.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "loopback_client.h"
#include "settings/settings_store.h"
#include "shell/kelvo_application.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "shell/web_outputs.h"
#include "start_dir.h"
#include "viewer/message.h"
#include "viewer/save_dialog.h"
#include "viewer/viewer_window.h"
#include "web/web_server.h"

namespace kelvo {
namespace {

// A port nobody listens on just now.
int freePort() {
    // Port 0 lets the system pick a free port; stopping the probe releases it so the test can bind
    // it again.
    web::WebServer probe;
    const int port = probe.start("127.0.0.1", 0).port;
    probe.stop();
    return port;
}

QString webText(MainWindow& main) {
    // An empty string when the label is absent makes a comparison fail instead of dereferencing
    // null.
    auto* label = main.findChild<QLabel*>("lblWebAddress");
    return label ? label->text() : QString();
}

TEST(WebOptions, TheServeChoicesAreStoredInTheirOwnSectionAndAnnounced) {
    StartDir dir;
    SettingsStore settings(dir.file("ovraso.ini"));
    // The existing Left key in [Options] checks that the web choices go to their own section and
    // leave it untouched.
    dir.write("ovraso.ini", "[Options]\r\nLeft=5\r\n");
    OptionsDialog options(settings);
    QSignalSpy changed(&options, &OptionsDialog::webSettingsChanged);
    EXPECT_FALSE(options.findChild<QCheckBox*>("chkServe")->isChecked());
    EXPECT_EQ(options.findChild<QSpinBox*>("spnPort")->value(), 8080);
    options.findChild<QCheckBox*>("chkServe")->setChecked(true);
    // One tick of the box gives exactly one announcement and one stored change.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(readWebSettings(settings),
              (WebSettings{.serve = true, .network = false, .port = 8080, .publishFolder = {}}));
    EXPECT_EQ(settings.readSetting("Options", "Left", ""), "5");
    options.findChild<QCheckBox*>("chkNetwork")->setChecked(true);
    EXPECT_TRUE(readWebSettings(settings).network);
    // A second window reads what the first stored.
    OptionsDialog again(settings);
    EXPECT_TRUE(again.findChild<QCheckBox*>("chkServe")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("chkNetwork")->isChecked());
}

TEST(WebOptions, AViewOnlyRunAnnouncesTheChoicesAndStoresNone) {
    StartDir dir;
    dir.write("ovraso.ini", "[Web]\r\nPort=9000\r\n");
    SettingsStore settings(dir.file("ovraso.ini"));
    OptionsDialog options(settings);
    // In view-only mode the signal carries the new choice with the stored port 9000, but the file
    // keeps only Port=9000.
    options.setViewOnly(true);
    QSignalSpy changed(&options, &OptionsDialog::webSettingsChanged);
    options.findChild<QCheckBox*>("chkServe")->setChecked(true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].value<WebSettings>().serve);
    EXPECT_EQ(changed[0][0].value<WebSettings>().port, 9000);
    EXPECT_EQ(readWebSettings(settings), (WebSettings{.port = 9000, .publishFolder = {}}));
}

TEST(WebOptions, ThePublishFolderIsTypedOrChosenAndStored) {
    StartDir dir;
    SettingsStore settings(dir.file("ovraso.ini"));
    OptionsDialog options(settings);
    QSignalSpy changed(&options, &OptionsDialog::webSettingsChanged);
    auto* folder = options.findChild<QLineEdit*>("edtPublish");
    ASSERT_NE(folder, nullptr);
    folder->setText("  /srv/kelvo  ");
    // editingFinished is emitted directly because no focus change happens in the test; the stored
    // folder is trimmed of spaces.
    emit folder->editingFinished();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(readWebSettings(settings).publishFolder, "/srv/kelvo");
    EXPECT_FALSE(readWebSettings(settings).serve);

    QString offered;
    // The hook replaces the folder dialog and records the starting folder it is offered. The
    // previous hook is restored at once so later tests get the normal dialog.
    const FolderDialogHook previous =
        setFolderDialogHook([&](QWidget*, const QString&, const QString& start) {
            offered = start;
            return QString("/var/www/game");
        });
    options.findChild<QPushButton*>("btnPublishBrowse")->click();
    setFolderDialogHook(previous);
    // The browse button offers the untrimmed field text as its start, then stores the chosen
    // folder and announces a second change.
    EXPECT_EQ(offered, "  /srv/kelvo  ");
    EXPECT_EQ(readWebSettings(settings).publishFolder, "/var/www/game");
    EXPECT_EQ(changed.count(), 2);
}

TEST(WebOutputsStart, APortInUseIsToldAndTheServerStaysOff) {
    web::WebServer other;
    // other keeps the port bound, so LiveOutputs cannot bind it and must report it.
    const web::StartResult taken = other.start("127.0.0.1", 0);
    ASSERT_TRUE(taken);
    LiveOutputs outputs;
    QSignalSpy failed(&outputs, &LiveOutputs::startFailed);
    outputs.apply(outputChoice(
        WebSettings{.serve = true, .network = false, .port = taken.port, .publishFolder = {}}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QString("Port %1 is in use").arg(taken.port));
    // A failed start leaves serving off and the address empty.
    EXPECT_FALSE(outputs.serving());
    EXPECT_TRUE(outputs.address().isEmpty());
}

TEST(WebOutputsStart, OpenAddressNamesTheBoundHost) {
    EXPECT_EQ(openAddress("127.0.0.1", 8080), "http://127.0.0.1:8080/");
    EXPECT_EQ(openAddress("::1", 9000), "http://[::1]:9000/");
    EXPECT_TRUE(openAddress("0.0.0.0", 8080).startsWith("http://"));
}

// The address and its QR code only where other computers may connect; else how to open it here.
TEST(WebViewTab, TheQrCodeIsShownOnlyForAnAddressOthersCanOpen) {
    struct Case {
        const char* address;
        bool qr;
    };
    // Private network addresses, IPv4 or IPv6, get a QR code; loopback addresses and localhost get
    // the hint to open the page here.
    const Case cases[] = {{"http://192.168.1.20:8080/", true},
                          {"http://[fd00::5]:8080/", true},
                          {"http://127.0.0.1:8080/", false},
                          {"http://[::1]:9000/", false},
                          {"http://localhost:8080/", false}};
    StartDir dir;
    SettingsStore settings(dir.file("ovraso.ini"));
    StartupValues values;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new main window for each case, so a QR code from an earlier case cannot remain.
        MainWindow main(settings, values);
        main.showWebAddress(c.address);
        const QString text = webText(main);
        EXPECT_EQ(!main.findChild<QLabel*>("imgWebQr")->pixmap().isNull(), c.qr);
        if (c.qr) {
            EXPECT_EQ(text, QString("Open the live game on a phone, tablet or screen:\n%1\n"
                                    "Broadcast overlay: %1overlay")
                                .arg(c.address));
        } else {
            EXPECT_EQ(text, QString("Open %1 in a browser on this computer; to open it on a "
                                    "phone, tick \"Let phones, tablets and other computers "
                                    "connect\" in File > Options.")
                                .arg(c.address));
        }
    }
}

class ServedProgram : public testing::Test {
protected:
    // StartDir has already made its folder current, so these relative copies put the sample game
    // and help files in the program's start directory.
    void SetUp() override {
        QDir().mkdir("samples");
        QFile::copy(KELVO_SOURCE_DIR "/samples/sogame.xml", "samples/sogame.xml");
        QFile::copy(KELVO_SOURCE_DIR "/data/hsetup.rtf", "hsetup.rtf");
        QFile::copy(KELVO_SOURCE_DIR "/data/hviewer.rtf", "hviewer.rtf");
    }

    StartDir dir_;
    MessageCapture messages_;
};

TEST_F(ServedProgram, TheCommandLinesServeShowsTheAddressAndServesTheViewersGame) {
    const int port = freePort();
    KelvoApplication program("");
    // The command-line serve choice is given before start so the server begins with the program.
    program.serveFromCommandLine("127.0.0.1", port);
    ASSERT_TRUE(program.start());
    const QString address = QString("http://127.0.0.1:%1/").arg(port);
    EXPECT_TRUE(webText(program.mainWindow()).contains(address))
        << webText(program.mainWindow()).toStdString();
    // Served to this computer only: no code for a phone that could not open it.
    EXPECT_TRUE(program.mainWindow().findChild<QLabel*>("imgWebQr")->pixmap().isNull());
    test::Reply feed;
    QTimer::singleShot(300, [&] {
        // The request goes to the running server while the viewer holds the sample game, and the
        // viewer is closed only after the reply.
        feed = test::get(static_cast<unsigned short>(port), "/api/scoreboard.json");
        program.viewerWindow().close();
    });
    program.mainWindow().findChild<QAction*>("Sample1")->trigger();
    EXPECT_EQ(feed.status, 200);
    // The sample's home short name and score must appear in the scoreboard feed.
    EXPECT_NE(feed.body.find(R"("HomeShort":"HOL","HomeScore":"7")"), std::string::npos)
        << feed.body;
}

TEST_F(ServedProgram, ThePlayerDocumentsShowTheSeasonFilesTheMainWindowRead) {
    // The sample's season and career files are placed beside it, so the player document can draw
    // on them.
    for (const char* name : {"vseas.xml", "hseas.xml", "hcar.xml"})
        QFile::copy(QString(KELVO_SOURCE_DIR "/samples/") + name, QString("samples/") + name);
    const int port = freePort();
    KelvoApplication program("");
    program.serveFromCommandLine("127.0.0.1", port);
    ASSERT_TRUE(program.start());
    test::Reply player;
    QTimer::singleShot(300, [&] {
        player = test::get(static_cast<unsigned short>(port), "/api/player.json?team=H&uni=9");
        program.viewerWindow().close();
    });
    program.mainWindow().findChild<QAction*>("Sample1")->trigger();
    EXPECT_EQ(player.status, 200);
    // The player document for team H, number 9, must hold a season line built from those files.
    EXPECT_NE(player.body.find("Season     8   3     19"), std::string::npos) << player.body;
}

TEST_F(ServedProgram, APortInUseShowsWhyInTheMainWindowAndTheViewerGoesOn) {
    web::WebServer other;
    const web::StartResult taken = other.start("127.0.0.1", 0);
    ASSERT_TRUE(taken);
    KelvoApplication program("");
    program.serveFromCommandLine("127.0.0.1", taken.port);
    ASSERT_TRUE(program.start());
    // With the port taken, the main window names the reason instead of an address.
    EXPECT_EQ(webText(program.mainWindow()),
              QString("The game is not served on the network: Port %1 is in use").arg(taken.port));
    QString homeScore;
    QTimer::singleShot(200, [&] {
        homeScore = program.viewerWindow().findChild<QLabel*>("lblBoardHscore")->text();
        program.viewerWindow().close();
    });
    program.mainWindow().findChild<QAction*>("Sample1")->trigger();
    // The viewer still shows the sample's home score, so a failed server does not stop viewing.
    EXPECT_EQ(homeScore, "7");
}

TEST_F(ServedProgram, TheStoredPublishFolderGetsTheViewersGameWithoutTheServer) {
    SettingsStore settings(dir_.file("ovraso.ini"));
    // Only a publish folder is stored, so publishing starts and the server stays off.
    writeWebSettings(settings, WebSettings{.publishFolder = dir_.file("published")});
    KelvoApplication program("");
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.liveOutputs().publishing());
    EXPECT_FALSE(program.liveOutputs().serving());
    QTimer::singleShot(200, [&] { program.viewerWindow().close(); });
    program.mainWindow().findChild<QAction*>("Sample1")->trigger();
    QFile feed(QString::fromStdString(dir_.file("published/scoreboard.json")));
    // The feed file may appear a little after the viewer closes, so it is polled up to 200 times
    // at 10 ms, about two seconds.
    for (int i = 0; i < 200 && !feed.exists(); ++i) QTest::qWait(10);
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(feed.readAll().contains(R"("HomeShort":"HOL","HomeScore":"7")"));
    // The sample's season files are not in the start folder: only their messages are shown.
    for (const QString& message : messages_.messages())
        EXPECT_FALSE(message.startsWith("The game cannot be published")) << message.toStdString();
}

TEST_F(ServedProgram, APublishFolderThatCannotBeWrittenIsToldOnce) {
    dir_.write("plain-file", "x");
    const std::string file = dir_.file("plain-file");
    SettingsStore settings(dir_.file("ovraso.ini"));
    // A folder under a plain file cannot be created, so publishing must fail at start.
    writeWebSettings(settings, WebSettings{.publishFolder = file + "/published"});
    KelvoApplication program("");
    ASSERT_TRUE(program.start());
    // The failure is told exactly once, and its message begins with the folder's path.
    ASSERT_EQ(messages_.messages().size(), 1);
    EXPECT_TRUE(messages_.messages()[0].startsWith(
        QString::fromStdString("The game cannot be published to " + file + "/published: ")))
        << messages_.messages()[0].toStdString();
    EXPECT_FALSE(program.liveOutputs().publishing());
}

TEST_F(ServedProgram, WithTheServerOffTheMainWindowHasNoWebPage) {
    KelvoApplication program("");
    ASSERT_TRUE(program.start());
    // With serving off the main window builds no web tab at all.
    EXPECT_EQ(program.mainWindow().findChild<QWidget*>("tbWeb"), nullptr);
    EXPECT_FALSE(program.liveOutputs().serving());
}

}  // namespace
}  // namespace kelvo
