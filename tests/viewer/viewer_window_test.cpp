/*
 * Drives the main viewer window through its design layout and the [Controls] settings read at each
 * activation. It also covers zooming by key with its floor and the screen limit, page selection by
 * letter, and copying and printing the window image. The remaining tests check the stacking of the
 * general info texts and the pagesComposed and playerRequested signals. Each test either writes
 * the settings file before calling onActivated or loads the sample game with showSample, then
 * reads the controls by object name.
 */
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "viewer_fixture.h"

namespace kelvo::viewertest {
namespace {

using ViewerWindowTest = ViewerTest;

// The bottom bar buttons from left to right, in the same order as the expected rectangles in
// DesignLayout.
constexpr const char* kBottomButtons[] = {"btnHelp",  "btnPlus",   "btnMinus",  "btnCopy",
                                          "btnPrint", "btnUpdate", "btnColors", "btnPause"};

TEST_F(ViewerWindowTest, DesignLayout) {
    EXPECT_EQ(viewer->windowTitle(), "Game viewer");
    EXPECT_EQ(viewer->size(), QSize(640, 480));
    EXPECT_EQ(child("pnlTop")->height(), 77);
    // Before any game is loaded the placeholders show: "No data" and the filler texts of the score
    // board.
    EXPECT_EQ(label("lblInfo")->text(), "No data");
    const QRect buttons[] = {{226, 2, 50, 18}, {282, 2, 24, 18}, {312, 2, 24, 18},
                             {342, 2, 50, 18}, {400, 2, 50, 18}, {459, 2, 50, 18},
                             {517, 2, 50, 18}, {576, 2, 50, 18}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(button(kBottomButtons[i])->geometry(), buttons[i]);
    auto* pages = child<QTabWidget>("pageControl");
    const char* captions[] = {"&General info",  "&Summary",      "&Team stats",     "&Home stats",
                              "&Visitor stats", "&Play-by-play", "Sc&ores/Cautions"};
    const char* names[] = {"tbSummary", "tbStats", "tbTeam",    "tbHstats",
                           "tbVstats",  "tbPlays", "tbScorePen"};
    ASSERT_EQ(pages->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->tabText(i), captions[i]);
        EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
    }
    EXPECT_EQ(list("lbPlays")->geometry(), QRect(8, 32, 609, 289));
    EXPECT_EQ(label("lblBoardHomeid")->text(), "XXXXXXXX");
    EXPECT_EQ(label("lblBoardVscore")->text(), "000");
}

TEST_F(ViewerWindowTest, ControlsKeysDisableOnlyOnALeadingZero) {
    struct Case {
        const char* key;
        const char* value;
        const char* button;
        bool enabled;
    } cases[] = {
        {"Print", "0", "btnPrint", false},    {"Print", "no", "btnPrint", true},
        {"Help", "0ff", "btnHelp", false},    {"Plus", "", "btnPlus", true},
        {"Pause", "x0", "btnPause", true},    {"Colors", "1", "btnColors", true},
        {"Update", "00", "btnUpdate", false},
    };
    // The cases show the rule: a button is disabled only when its value begins with '0', so "0ff"
    // and "00" disable while "x0", "no" and an empty value leave it enabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        writeSettings(std::string("[Controls]\n") + c.key + "=" + c.value + "\n");
        // Settings are read again at every activation, so each case rewrites the file and
        // reactivates the same window.
        viewer->onActivated();
        EXPECT_EQ(button(c.button)->isEnabled(), c.enabled);
    }
    // A missing file enables every button again at the next activation.
    QFile::remove(QString::fromStdString(settings.path()));
    viewer->onActivated();
    for (const char* name : kBottomButtons) EXPECT_TRUE(button(name)->isEnabled()) << name;
}

TEST_F(ViewerWindowTest, ResizeActsAtTheFirstActivationOnly) {
    struct Case {
        const char* value;
        bool maximised;
        int zoomLevel;
    } cases[] = {
        {"2", true, 3},  {" +1x", true, 2}, {"*", true, 1}, {"abc", false, 1},
        {"0", false, 1}, {"-2", false, 1},  {"", false, 1},
    };
    // Each case needs a fresh window because Resize acts only at the first activation. The level
    // starts at 1 and gains the leading count, so "2" gives 3 and " +1x" gives 2. "*" maximises
    // without zooming, and zero, negative or non-numeric values do nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Resize=") + c.value);
        ViewerWindow fresh(settings);
        writeSettings(std::string("[Controls]\nResize=") + c.value + "\n");
        fresh.onActivated();
        EXPECT_EQ(fresh.windowState().testFlag(Qt::WindowMaximized), c.maximised);
        EXPECT_EQ(fresh.zoomLevel(), c.zoomLevel);
        // A second activation leaves the level unchanged.
        fresh.onActivated();
        EXPECT_EQ(fresh.zoomLevel(), c.zoomLevel);
    }
}

// A huge step count ends where the window would outgrow the screen, at once, with a window that
// still fits and sizes that never overflowed.
TEST_F(ViewerWindowTest, ResizeStopsWhereTheScreenEnds) {
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    for (const char* value : {"250", "2147483647"}) {
        SCOPED_TRACE(value);
        ViewerWindow fresh(settings);
        writeSettings(std::string("[Controls]\nResize=") + value + "\n");
        QElapsedTimer clock;
        clock.start();
        fresh.onActivated();
        // This takes under a second even for 2147483647 steps, so the count is not stepped through
        // in full.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(fresh.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_GT(fresh.zoomLevel(), 1);
        // The level stays between 2 and 21 however large the requested count.
        EXPECT_LE(fresh.zoomLevel(), 21);
        EXPECT_LE(fresh.width(), screen.width());
        EXPECT_LE(fresh.height(), screen.height());
    }
}

TEST_F(ViewerWindowTest, ZoomOutOnceFloorsThenZoomsIn) {
    viewer->move(100, 100);
    // Typing "-" at design level 1 goes to level 0 and moves the window to 0, 0.
    type("-");
    EXPECT_EQ(viewer->zoomLevel(), 0);
    EXPECT_EQ(viewer->pos(), QPoint(0, 0));
    EXPECT_EQ(viewer->size(), QSize(588, 441));  // 640 x 0.92, 480 x 0.92, truncated
    EXPECT_EQ(child("pnlTop")->height(), 70);
    // A label: position and size scaled, then one pixel taller; its list hangs under it.
    EXPECT_EQ(label("lblSummaryHroster")->geometry(), QRect(19, 147, 261, 13));
    // The list hangs from its label: 147 + 13 = 160 is its top, and after zooming in, 161 + 14 =
    // 175.
    EXPECT_EQ(list("lbHroster")->geometry(), QRect(22, 160, 258, 135));
    EXPECT_EQ(list("lbPlays")->geometry(), QRect(7, 29, 560, 265));
    EXPECT_EQ(list("lbPlays")->font().pixelSize(), 9);  // 8 points, one point less

    // Level 0 is the floor, so a second "-" changes nothing.
    type("-");
    EXPECT_EQ(viewer->zoomLevel(), 0);
    EXPECT_EQ(viewer->size(), QSize(588, 441));
    EXPECT_EQ(list("lbPlays")->geometry(), QRect(7, 29, 560, 265));

    type("+");
    EXPECT_EQ(viewer->zoomLevel(), 1);
    // Zooming in scales the current 588 x 441 by 1.1 with truncation, so 646.8 x 485.1 becomes 646
    // x 485 rather than going back to 640 x 480.
    EXPECT_EQ(viewer->size(), QSize(646, 485));
    EXPECT_EQ(child("pnlTop")->height(), 77);
    EXPECT_EQ(label("lblSummaryHroster")->geometry(), QRect(20, 161, 287, 14));
    EXPECT_EQ(list("lbHroster")->geometry(), QRect(24, 175, 283, 148));
    EXPECT_EQ(list("lbPlays")->geometry(), QRect(7, 31, 616, 291));
    EXPECT_EQ(list("lbPlays")->font().pixelSize(), 11);
    // Neither the bottom bar nor the period buttons follow the zoom.
    EXPECT_EQ(button("btnPause")->geometry(), QRect(576, 2, 50, 18));
    EXPECT_EQ(button("btn2nd")->geometry(), QRect(240, 7, 42, 18));
}

TEST_F(ViewerWindowTest, KeysSelectPagesAndZoomWhileTheButtonsAreDisabled) {
    std::string controls = "[Controls]\n";
    // Every bottom button key is set to 0, so all of these buttons are disabled.
    for (const char* key : {"Help", "Plus", "Minus", "Copy", "Print", "Update", "Colors", "Pause"})
        controls += std::string(key) + "=0\n";
    writeSettings(controls);
    viewer->show();
    QApplication::setActiveWindow(viewer.get());
    viewer->onActivated();
    ASSERT_FALSE(button("btnPlus")->isEnabled());
    // The tab bar stays in view whichever page is selected, so it keeps the focus.
    auto* pages = child<QTabWidget>("pageControl");
    QWidget* focused = pages->tabBar();
    focused->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focused);
    // The control still gets every character after the window has seen it.
    QStringList reached;
    // Spy records the text of each key press that reaches the tab bar, and returns false so the
    // press is not consumed.
    struct Spy : QObject {
        QStringList& seen;
        explicit Spy(QStringList& s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) seen << static_cast<QKeyEvent*>(event)->text();
            return false;
        }
    } spy(reached);
    focused->installEventFilter(&spy);
    const struct {
        const char* key;
        int page;
    } cases[] = {{"o", 6}, {"G", 0}, {"s", 1}, {"T", 2}, {"h", 3}, {"V", 4}, {"p", 5}, {"x", 5}};
    for (const auto& c : cases) {
        type(c.key);
        EXPECT_EQ(pages->currentIndex(), c.page) << c.key;
    }
    type("=");
    type("+");
    // "=" and "+" each zoom in one step, from 1 to 3, even though btnPlus is disabled.
    EXPECT_EQ(viewer->zoomLevel(), 3);
    // Every character, shortcut or not, still reached the focused tab bar, in order.
    EXPECT_EQ(reached.join(""), "oGsThVpx=+");
}

TEST_F(ViewerWindowTest, CopyPutsTheWindowImageOnTheClipboard) {
    showSample();
    viewer->copyWindow();
    const QImage image = QApplication::clipboard()->image();
    // The clipboard image is in device pixels: the window size times its pixel ratio.
    EXPECT_EQ(image.size(), viewer->size() * viewer->devicePixelRatio());
    EXPECT_EQ(messages.messages(), QStringList{"Window copied to the clipboard."});
}

TEST_F(ViewerWindowTest, PrintWithoutAPrinterSaysSoAndGoesOn) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer exists";
    viewer->printWindow();
    ASSERT_EQ(messages.messages().size(), 1);
    // Printing without a printer only adds a message; the next copy still works and adds a second
    // message.
    EXPECT_TRUE(messages.messages().front().contains("no default printer"));
    viewer->copyWindow();
    EXPECT_EQ(messages.messages().size(), 2);
}

TEST_F(ViewerWindowTest, PrintsTheWindowImageAsOnePage) {
    showSample();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath("window.pdf");
    printer.setOutputFileName(file);
    // printWindowImage reports success, and a file over 1000 bytes shows that content was written.
    ASSERT_TRUE(viewer->printWindowImage(printer));
    EXPECT_GT(QFileInfo(file).size(), 1000);
}

TEST_F(ViewerWindowTest, GeneralInfoTextsStackFivePixelsApart) {
    showSample();
    const char* names[] = {"lblSummaryTeams", "lblSummaryGeneral", "lblSummaryOfficials",
                           "lblSummaryNotes"};
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(label(names[i])->y(), label(names[i - 1])->geometry().bottom() + 1 + 5);
    EXPECT_EQ(label("lblSummaryGeneral")->text(),
              "Date: 09/27/2025  Site: Marsh Field, Hollin\nStart time: 7:00 pm  Attend: 1873");
    EXPECT_EQ(label("lblSummaryOfficials")->text(),
              "Officials: Mira Tolland; Gus Renner; Oda Farris");
    EXPECT_EQ(listLines(list("lbHroster")).front(), "00 Tess Marlow");
    EXPECT_TRUE(child<QPlainTextEdit>("memoStatsSummary")->toPlainText().startsWith("Goals"));
    EXPECT_EQ(viewer->windowTitle(),
              "Riverbend Otters vs Hollin Larks, 09/27/2025 at Marsh Field, Hollin");
}

TEST_F(ViewerWindowTest, EachCompositionIsAnnouncedOnce) {
    int composed = 0;
    QObject::connect(viewer.get(), &ViewerWindow::pagesComposed, [&] { ++composed; });
    showSample();
    EXPECT_EQ(composed, 1);
    // Choosing a period does not announce a new composition.
    button("btn2nd")->click();
    EXPECT_EQ(composed, 1);
}

TEST_F(ViewerWindowTest, PlayerListsOpenTheSelectedLineOnDoubleClickOrEnter) {
    showSample();
    std::vector<std::pair<int, std::string>> opened;
    QObject::connect(viewer.get(), &ViewerWindow::playerRequested,
                     [&](int team, const std::string& line) { opened.emplace_back(team, line); });
    QListView* roster = list("lbVroster");
    viewer->onPlayerListActivated(roster, kVisitor);  // nothing selected yet
    EXPECT_TRUE(opened.empty());
    roster->setCurrentIndex(roster->model()->index(3, 0));
    viewer->onPlayerListActivated(roster, kVisitor);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // Space on the roster opens nothing; only the call with row 3 selected and the Enter on the
    // goalie list add requests.
    QApplication::sendEvent(roster, &space);
    viewer->show();
    QApplication::setActiveWindow(viewer.get());
    QListView* goalies = list("lbStatsHgoalie");
    goalies->setCurrentIndex(goalies->model()->index(0, 0));
    goalies->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // Enter reaches the focused goalie list once the window is shown and active.
    QApplication::sendEvent(goalies, &enter);
    ASSERT_EQ(opened.size(), 2u);
    // "\xe9" and "e" are split into two literals because a hex escape would otherwise take the e
    // as a further digit.
    EXPECT_EQ(opened[0], std::make_pair(kVisitor, std::string("4  Castell, Ren\xe9") + "e"));
    EXPECT_EQ(opened[1].first, kHome);
    EXPECT_EQ(opened[1].second.substr(0, 14), "00 Tess Marlow");
}

}  // namespace
}  // namespace kelvo::viewertest
