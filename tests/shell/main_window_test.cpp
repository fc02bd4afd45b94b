/*
 * Tests MainWindow in a fresh start directory. startRun fills StartupValues and the settings, then
 * the window is built with links whose fakes record every season read, career read, download and
 * browse instead of opening real windows. viewRequested is caught to record what the viewer would
 * open. Tests drive fields, buttons and slots such as onActivated, viewGame, showSample and
 * viewFromCommandLine. They then check the recorded calls, the "XML" settings section and the
 * messages held by MessageCapture. start() must run before form_ is used, and each call replaces
 * the window.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "settings/settings_store.h"
#include "shell/run_start.h"
#include "start_dir.h"
#include "stats/season_reader.h"
#include "viewer/message.h"

namespace kelvo {
namespace {

// The smallest season file the real SeasonReader takes. Tests write it into the start folder, or
// serve it as the body of a fake download.
const std::string kSeasonFile = "<?xml version=\"1.0\"?>\n<soseas></soseas>\n";

// The main window in a fresh start directory, with fakes for the windows it calls.
class MainWindowTest : public testing::Test {
protected:
    void start(const std::string& firstArgument = "") {
        // startRun runs before the window is built, so the constructor sees the filled values and
        // settings. A second call replaces the previous window.
        startupError_ = startRun(settings_, values_, firstArgument);
        form_ = std::make_unique<MainWindow>(settings_, values_);
        MainWindowLinks links;
        // Each read is recorded and then handed to a real SeasonReader, so a file that cannot be
        // read still fails as it would outside the test.
        links.readSeasonFile = [this](int team, const std::string& file) {
            seasonReads_.emplace_back(team, file);
            return seasonReader_.readSeasonFile(team, file);
        };
        links.readCareerFile = [this](int team, const std::string& file) {
            careerReads_.emplace_back(team, file);
        };
        // Records "address > local name" and expects every fetch to report its own failure. When
        // fetchContent_ is set, it writes that text into the start folder under the local name and
        // succeeds; otherwise every fetch fails.
        links.fetchHttpFile = [this](const std::string& address, const std::string& localName,
                                     bool reportFailure) {
            fetches_.push_back(address + " > " + localName);
            EXPECT_TRUE(reportFailure);
            if (fetchContent_) dir_.write(localName, *fetchContent_);
            return fetchContent_.has_value();
        };
        // Records the folder the dialog would open in, and answers with chosenFile_, which is an
        // empty QString unless a test sets it.
        links.chooseXmlFile = [this](const QString& folder) {
            browseFolders_.push_back(folder.toStdString());
            return chosenFile_;
        };
        form_->setLinks(std::move(links));
        QObject::connect(form_.get(), &MainWindow::viewRequested,
                         [this](const std::string& location) {
                             // The window must already be hidden when the viewer is asked for.
                             EXPECT_FALSE(form_->isVisible());
                             opened_.push_back(location);
                         });
    }
    QLineEdit* field(const char* name) { return form_->findChild<QLineEdit*>(name); }
    // Reads from section "XML"; "(none)" means the key was never written.
    std::string stored(const char* key) { return settings_.readSetting("XML", key, "(none)"); }

    StartDir dir_;
    MessageCapture messages_;
    // Tests that store values before start() first point this at ovraso.ini in the start folder;
    // startRun keeps that path.
    SettingsStore settings_;
    StartupValues values_;
    SeasonReader seasonReader_;
    QString startupError_;
    std::unique_ptr<MainWindow> form_;
    std::vector<std::pair<int, std::string>> seasonReads_;
    std::vector<std::pair<int, std::string>> careerReads_;
    std::vector<std::string> fetches_;
    std::vector<std::string> opened_;
    std::vector<std::string> browseFolders_;
    std::optional<std::string> fetchContent_;
    QString chosenFile_;
};

// The trailing blanks stored under Alive are cut in the start values. With no stored Sequence, the
// run is 1, its work copy is 1.xml, and 2 is stored.
TEST_F(MainWindowTest, StartUpFixesTheStartValuesAndAdvancesTheRunNumber) {
    settings_.setPath(dir_.file("ovraso.ini"));
    settings_.writeSetting("XML", "Alive", "/share/alive.txt   ");
    start();
    EXPECT_EQ(values_.startDir, dir_.path());
    EXPECT_EQ(settings_.path(), dir_.file("ovraso.ini"));
    EXPECT_EQ(values_.localCopyName, "1.xml");
    EXPECT_EQ(stored("Sequence"), "2");
    EXPECT_EQ(values_.aliveFile, "/share/alive.txt");
    EXPECT_FALSE(values_.viewOnly);
    // Nothing was fetched at the start: no fetch to have succeeded.
    EXPECT_TRUE(fetches_.empty());
    EXPECT_TRUE(startupError_.isEmpty());
    EXPECT_EQ(form_->windowTitle(), MainWindow::kInitialCaption);
    EXPECT_EQ(qApp->applicationName(), "Game Viewer");
}

// Each case restarts the window in the same folder and closes it before the next. Text that is not
// a plain number runs as 0, just as in runNumberOf: "5x" names 0.xml and stores 1.
TEST_F(MainWindowTest, TheStoredRunNumberNamesTheWorkCopyAsItIsWritten) {
    struct Case {
        const char* stored;
        const char* workCopy;
        const char* next;
    } const cases[] = {
        {"17", "17.xml", "18"}, {"abc", "0.xml", "1"}, {"5x", "0.xml", "1"}, {"+3", "0.xml", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings_.setPath(dir_.file("ovraso.ini"));
        settings_.writeSetting("XML", "Sequence", c.stored);
        start();
        EXPECT_EQ(values_.localCopyName, c.workCopy);
        EXPECT_EQ(stored("Sequence"), c.next);
        form_->close();
    }
}

// Stored 3 would name the user's 3.xml, so the run takes 4. Closing the window removes only 4.xml,
// and 3.xml keeps its exact bytes.
TEST_F(MainWindowTest, AUsersFileNamedLikeTheWorkCopyOutlivesTheRun) {
    settings_.setPath(dir_.file("ovraso.ini"));
    settings_.writeSetting("XML", "Sequence", "3");
    dir_.write("3.xml", "<notes>the user's own</notes>");
    start();
    EXPECT_EQ(values_.localCopyName, "4.xml");
    EXPECT_EQ(stored("Sequence"), "5");
    form_->close();
    EXPECT_FALSE(dir_.exists("4.xml"));
    ASSERT_TRUE(dir_.exists("3.xml"));
    QFile users(QString::fromStdString(dir_.file("3.xml")));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    EXPECT_EQ(users.readAll(), "<notes>the user's own</notes>");
}

// A settings temporary file left five minutes old is removed when the run starts.
TEST_F(MainWindowTest, StartUpClearsTemporaryFilesOfKilledSettingsWriters) {
    dir_.write("ovraso.ini.tmp4242", "[XML]\nGame=half");
    std::filesystem::last_write_time(
        dir_.file("ovraso.ini.tmp4242"),
        std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    start();
    EXPECT_FALSE(dir_.exists("ovraso.ini.tmp4242"));
}

// Case and trailing blanks matter: "-V" and "-v " are not view-only.
TEST_F(MainWindowTest, OnlyAnExactDashVIsViewOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"-v", true}, {"-V", false}, {"-v ", false}, {"g.xml", false}, {"", false}};
    for (const auto& [argument, viewOnly] : cases) {
        SCOPED_TRACE(argument);
        start(argument);
        EXPECT_EQ(values_.viewOnly, viewOnly);
    }
}

// startRun reports an error naming soccer.ico and never writes Sequence, so the icon check comes
// before the run number is claimed.
TEST(MainWindowStart, AMissingIconFailsTheStartBeforeTheRunNumberIsTaken) {
    StartDir dir(false);
    SettingsStore settings;
    StartupValues values;
    const QString startupError = startRun(settings, values, "");
    EXPECT_TRUE(startupError.contains("soccer.ico"));
    EXPECT_EQ(settings.readSetting("XML", "Sequence", "(none)"), "(none)");
}

// Activation swaps the initial caption for kCaption and reads each key into its field and getter.
// Index 0 matches the "-V" keys and index 1 the "-H" keys. A field with nothing stored stays
// empty.
TEST_F(MainWindowTest, ActivationSetsTheCaptionAndFillsTheFieldsFromTheSettings) {
    start();
    settings_.writeSetting("XML", "Game", "/share/g.xml");
    settings_.writeSetting("XML", "Season-V", "/share/v.xml");
    settings_.writeSetting("XML", "Career-H", "http://scores.example/hcar.xml");
    form_->onActivated();
    EXPECT_EQ(form_->windowTitle(), MainWindow::kCaption);
    EXPECT_EQ(field("edXmlFile")->text(), "/share/g.xml");
    EXPECT_EQ(form_->gameFile(), "/share/g.xml");
    EXPECT_EQ(stored("Game"), "/share/g.xml");
    EXPECT_EQ(field("edSeasonXmlVis")->text(), "/share/v.xml");
    EXPECT_EQ(form_->seasonFile(0), "/share/v.xml");
    EXPECT_EQ(form_->careerFile(1), "http://scores.example/hcar.xml");
    EXPECT_EQ(field("edSeasonXmlHome")->text(), "");
}

TEST_F(MainWindowTest, AnEditIsTrimmedAndStoredAtOnce) {
    start();
    const std::pair<const char*, const char*> fields[] = {{"edXmlFile", "Game"},
                                                          {"edSeasonXmlVis", "Season-V"},
                                                          {"edSeasonXmlHome", "Season-H"},
                                                          {"edCareerXmlVis", "Career-V"},
                                                          {"edCareerXmlHome", "Career-H"}};
    // Every edit is stored at once, with blanks and tabs cut from both ends, under the key paired
    // with its field.
    for (const auto& [name, key] : fields) {
        SCOPED_TRACE(name);
        field(name)->setText(QString(" \t/share/") + name + ".xml  ");
        EXPECT_EQ(stored(key), std::string("/share/") + name + ".xml");
    }
    EXPECT_EQ(form_->gameFile(), "/share/edXmlFile.xml");
    EXPECT_EQ(form_->seasonFile(1), "/share/edSeasonXmlHome.xml");
    EXPECT_EQ(form_->careerFile(0), "/share/edCareerXmlVis.xml");
}

// A view-only run still advances Sequence from 7 to 8. An edit is viewed but not stored, and the
// next activation, such as the return from the viewer, puts the stored text back.
TEST_F(MainWindowTest, ViewOnlyKeepsTheStoredFieldsAndStillAdvancesTheRunNumber) {
    settings_.setPath(dir_.file("ovraso.ini"));
    settings_.writeSetting("XML", "Game", "/share/stored.xml");
    settings_.writeSetting("XML", "Sequence", "7");
    start("-v");
    EXPECT_EQ(stored("Sequence"), "8");
    form_->onActivated();
    EXPECT_EQ(field("edXmlFile")->text(), "/share/stored.xml");

    field("edXmlFile")->setText("/share/edited.xml");
    form_->findChild<QPushButton*>("btnView")->click();
    EXPECT_EQ(opened_, std::vector<std::string>{"/share/edited.xml"});
    EXPECT_EQ(stored("Game"), "/share/stored.xml");

    form_->onActivated();  // the return from the viewer
    EXPECT_EQ(field("edXmlFile")->text(), "/share/stored.xml");
    EXPECT_EQ(form_->gameFile(), "/share/stored.xml");
}

TEST_F(MainWindowTest, ViewTakesTheGameFieldUntrimmedFromTheButton) {
    start();
    field("edXmlFile")->setText(" /share/g.xml ");
    // The viewer gets the text exactly as typed, blanks included. No message is shown, and the
    // window is visible again afterwards.
    form_->viewGame(true);
    EXPECT_EQ(opened_, std::vector<std::string>{" /share/g.xml "});
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(messages_.messages().isEmpty());
}

// With all five fields empty, nothing is opened, read or fetched, and no message appears.
TEST_F(MainWindowTest, ViewWithEveryFieldEmptyDoesNothingVisible) {
    start();
    form_->onActivated();
    form_->viewGame(true);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(seasonReads_.empty());
    EXPECT_TRUE(careerReads_.empty());
    EXPECT_TRUE(fetches_.empty());
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(MainWindowTest, SeasonAddressesAreReadThroughTheLocalFile) {
    start();
    fetchContent_ = kSeasonFile;
    field("edSeasonXmlVis")->setText("http://scores.example/vseas.xml");
    field("edSeasonXmlHome")->setText("http://scores.example/hseas.xml");
    field("edCareerXmlHome")->setText("http://scores.example/hcar.xml");
    form_->viewGame(true);
    EXPECT_EQ(fetches_, (std::vector<std::string>{"http://scores.example/vseas.xml > seas.xml",
                                                  "http://scores.example/hseas.xml > seas.xml",
                                                  "http://scores.example/hcar.xml > car.xml"}));
    using Reads = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(seasonReads_, (Reads{{0, "seas.xml"}, {1, "seas.xml"}}));
    EXPECT_EQ(careerReads_, (Reads{{1, "car.xml"}}));
    EXPECT_TRUE(messages_.messages().isEmpty());
}

// "httpdocs/..." is a path, so it is not downloaded. It is missing and yields one message. "
// hseas.xml" is found despite its leading blank, and the missing career file reaches the career
// reader without a message.
TEST_F(MainWindowTest, UnreadSeasonFilesAreNamedOneMessageEach) {
    start();
    dir_.write("hseas.xml", kSeasonFile);
    field("edSeasonXmlVis")->setText("httpdocs/vseas.xml");  // a path, however it begins
    field("edSeasonXmlHome")->setText(" hseas.xml");
    field("edCareerXmlVis")->setText("/nowhere/vcar.xml");
    form_->viewGame(true);
    EXPECT_TRUE(fetches_.empty());
    EXPECT_EQ(messages_.messages(), QStringList{"Unable to locate season file httpdocs/vseas.xml"});
    EXPECT_EQ(careerReads_.size(), 1u);

    messages_.clear();
    // A failed download gives the same message, naming the address.
    field("edSeasonXmlVis")->setText("http://scores.example/gone.xml");  // the fetch fails
    form_->viewGame(true);
    EXPECT_EQ(messages_.messages(),
              QStringList{"Unable to locate season file http://scores.example/gone.xml"});
}

// A leading "@" makes the field name a lookup file. Its result is opened and also becomes
// gameFile. A blank first line opens an empty name. A missing or empty lookup file opens nothing
// and shows one message ending with its path.
TEST_F(MainWindowTest, TheLookupFileNamesTheGame) {
    start();
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        const char* opened;   // nullptr: the viewer stays shut; "=": the lookup file itself
        const char* message;
    } const cases[] = {
        {"path.txt", "/share/live/g.xml\r\n", "/share/live/g.xml", nullptr},
        {"xml.txt", "<?xml version=\"1.0\"?>\n<sogame/>\n", "=", nullptr},
        {"blank.txt", "\n/share/live/g.xml\n", "", nullptr},
        {"none.txt", nullptr, nullptr, "Cannot find lookup file "},
        {"empty.txt", "", nullptr, "Cannot read the game file name from lookup file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_.clear();
        messages_.clear();
        const std::string path = dir_.file(c.name);
        if (c.content) dir_.write(c.name, c.content);
        field("edXmlFile")->setText(QString::fromStdString("@" + path));
        form_->viewGame(true);
        if (c.opened) {
            const std::string expected = std::string(c.opened) == "=" ? path : c.opened;
            EXPECT_EQ(opened_, std::vector<std::string>{expected});
            EXPECT_EQ(form_->gameFile(), expected);
        } else {
            EXPECT_TRUE(opened_.empty());
        }
        const QStringList expectedMessages =
            c.message ? QStringList{QString(c.message) + QString::fromStdString(path)}
                      : QStringList{};
        EXPECT_EQ(messages_.messages(), expectedMessages);
    }
}

// The browse dialog opens in the folder of the field's text. An empty answer leaves the field
// unchanged, and focus moves to View.
TEST_F(MainWindowTest, BrowseStartsInTheFolderOfTheFieldAndFocusesView) {
    start();
    field("edSeasonXmlHome")->setText("//server/share/games/g.xml");
    form_->browseForHomeSeason();
    EXPECT_EQ(browseFolders_, std::vector<std::string>{"//server/share/games/"});
    EXPECT_EQ(field("edSeasonXmlHome")->text(), "//server/share/games/g.xml");
    EXPECT_EQ(form_->focusWidget(), form_->findChild<QPushButton*>("btnView"));

    chosenFile_ = "/share/h/hseas.xml";
    // With the game field empty, browsing starts in "". The chosen file fills the field and is
    // stored, and the working directory is still the start folder afterwards.
    form_->findChild<QPushButton*>("btnBrowseGame")->click();
    EXPECT_EQ(browseFolders_.back(), "");
    EXPECT_EQ(field("edXmlFile")->text(), chosenFile_);
    EXPECT_EQ(stored("Game"), "/share/h/hseas.xml");
    EXPECT_EQ(dir_.path(), QDir::currentPath().toStdString());
}

// The sample opens sogame.xml and reads the season files and home career from the samples folder,
// while the visitor career read is given the start folder's path. Afterwards the getters follow
// the fields again: the untrimmed " typed.xml" and empty season and career names.
TEST_F(MainWindowTest, SampleViewsTheShippedFilesAndThenFollowsTheFieldsAgain) {
    start();
    field("edXmlFile")->setText(" typed.xml");
    form_->showSample();
    const std::string samples = dir_.path() + "/samples/";
    EXPECT_EQ(opened_, std::vector<std::string>{samples + "sogame.xml"});
    using Reads = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(seasonReads_, (Reads{{0, samples + "vseas.xml"}, {1, samples + "hseas.xml"}}));
    EXPECT_EQ(careerReads_, (Reads{{0, dir_.path()}, {1, samples + "hcar.xml"}}));
    EXPECT_EQ(form_->gameFile(), " typed.xml");
    EXPECT_EQ(form_->seasonFile(0), "");
    EXPECT_EQ(form_->careerFile(1), "");
}

// Keeps a window from learning that it became active, as under a window manager that does not
// activate new windows.
class IgnoreActivation : public QObject {
public:
    // Swallows only activation changes, so onActivated is never triggered by the window manager.
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::ActivationChange;
    }
};

// Both passes must view the command-line game once, read the stored visitor season file, leave
// gameFile at the stored "stored.xml", remove the work copy and emit closed.
TEST_F(MainWindowTest, AGameOnTheCommandLineIsViewedWithTheStoredFilesAndClosesTheWindow) {
    settings_.setPath(dir_.file("ovraso.ini"));
    settings_.writeSetting("XML", "Season-V", "vseas.xml");
    settings_.writeSetting("XML", "Game", "stored.xml");
    dir_.write("vseas.xml", kSeasonFile);
    // Whether or not the window manager has activated the window, the view uses the stored
    // season file.
    for (const bool activatedFirst : {true, false}) {
        SCOPED_TRACE(activatedFirst);
        opened_.clear();
        seasonReads_.clear();
        start("/share/g.xml");
        // The work copy is written by hand so the test can see viewFromCommandLine remove it.
        dir_.write(values_.localCopyName, "<sogame/>");
        bool closed = false;
        QObject::connect(form_.get(), &MainWindow::closed, [&] { closed = true; });
        IgnoreActivation ignore;
        if (!activatedFirst) form_->installEventFilter(&ignore);
        form_->show();
        if (activatedFirst) form_->onActivated();
        form_->viewFromCommandLine("/share/g.xml");
        EXPECT_TRUE(closed);
        EXPECT_EQ(opened_, std::vector<std::string>{"/share/g.xml"});
        using Reads = std::vector<std::pair<int, std::string>>;
        EXPECT_EQ(seasonReads_, (Reads{{0, "vseas.xml"}}));
        EXPECT_EQ(form_->gameFile(), "stored.xml");
        EXPECT_FALSE(dir_.exists(values_.localCopyName));
        // After an update and a short wait for queued events, one view must still be all that
        // happened.
        form_->update();
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(opened_.size(), 1u);
    }
}

TEST_F(MainWindowTest, EnterInAFieldPressesView) {
    start();
    field("edXmlFile")->setText("/share/g.xml");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to a field acts as a press of View.
    QApplication::sendEvent(field("edXmlFile"), &enter);
    EXPECT_EQ(opened_, std::vector<std::string>{"/share/g.xml"});
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesAndFocusOrder) {
    start();
    const char* order[] = {"edXmlFile",
                           "btnView",
                           "edCareerXmlVis",
                           "edCareerXmlHome",
                           "edSeasonXmlVis",
                           "edSeasonXmlHome",
                           "btnBrowseGame",
                           "btnBrowseSeasXmlVis",
                           "btnBrowseSeasXmlHome",
                           "btnBrowseCarXmlVis",
                           "btnBrowseCarXmlHome"};
    // Walks the focus chain from the game field, skipping widgets that take no focus or carry no
    // object name. Each named control must come next in the listed order.
    QWidget* widget = form_->findChild<QWidget*>(order[0]);
    ASSERT_NE(widget, nullptr);
    for (const char* name : order) {
        SCOPED_TRACE(name);
        ASSERT_EQ(widget->objectName(), name);
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty());
    }
    // The panels and menu actions need only exist under their names. View must be the one bold
    // button.
    for (const char* name : {"pnlTop", "pgMain", "tbView", "pnlBot", "lblInfo"}) {
        EXPECT_NE(form_->findChild<QWidget*>(name), nullptr) << name;
    }
    for (const char* name : {"Options1", "Exit1", "Setup1", "Viewer1", "Sample1"}) {
        EXPECT_NE(form_->findChild<QAction*>(name), nullptr) << name;
    }
    EXPECT_TRUE(form_->findChild<QPushButton*>("btnView")->font().bold());
}

}  // namespace
}  // namespace kelvo
