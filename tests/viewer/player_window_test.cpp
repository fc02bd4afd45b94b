/*
 * Exercises the player statistics window through the LiveRig fixture, which supplies player_, the
 * monitor, the viewer and the captured messages. A typical test writes a game file at some version
 * and has the monitor open it. It then opens the player from a roster line such as "9  Lee, Ann"
 * and reads the controls back by object name. The checks cover the design-size layout, filling
 * from a line, refilling only while open, the report for an unknown uniform, colours and focus,
 * Escape, copying, printing with and without a printer, and scaling with the viewer's zoom steps.
 */
#include "viewer/player_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>

#include "live_rig.h"
#include "save_dialog_stub.h"
#include "viewer/viewer_widgets.h"

namespace kelvo {
namespace {

using test_support::GameShape;
using test_support::LiveRig;
using test_support::readText;
using test_support::writeText;

class PlayerWindowTest : public LiveRig {
protected:
    template <typename T>
    T* control(const char* name) const {
        // findChild returns nullptr for an unknown name; only DesignLayout asserts on that, and
        // the other tests dereference the result directly.
        return player_->findChild<T*>(QString::fromLatin1(name));
    }
    QString memo(const char* name) const { return control<QPlainTextEdit>(name)->toPlainText(); }
    // The steps follow the desktop flow: the file is written and the monitor opens it before the
    // player is opened from the home roster line for uniform 9.
    void openOnAnnLee(int version = 1) {
        writeGame({.version = version});
        monitor_->open(gamePath());
        player_->openPlayerFromLine(kHome, "9  Lee, Ann");
    }
};

struct Placement {
    const char* name;
    QRect rect;
};

// Expected geometry at design size, as x, y, width and height in pixels; the zoom cases below are
// scaled from these.
const Placement kDesign[] = {
    {"btnDone", {526, 3, 97, 20}},     {"btnPrint", {8, 8, 41, 20}},
    {"memoStats", {8, 34, 617, 151}},  {"btnCopy", {8, 196, 41, 20}},
    {"memoPlays", {7, 224, 617, 217}},
};

TEST_F(PlayerWindowTest, DesignLayout) {
    EXPECT_EQ(player_->size(), QSize(640, 480));
    EXPECT_EQ(player_->windowTitle(), "Player stats");
    for (const Placement& p : kDesign) {
        SCOPED_TRACE(p.name);
        const QWidget* widget = control<QWidget>(p.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), p.rect);
    }
    EXPECT_EQ(control<QLabel>("lblGameStats")->pos(), QPoint(56, 11));
    EXPECT_EQ(control<QLabel>("lblPlays")->pos(), QPoint(56, 199));
    EXPECT_EQ(control<QPushButton>("btnDone")->text(), "Done");
    EXPECT_TRUE(control<QPushButton>("btnDone")->font().bold());
    EXPECT_EQ(control<QPushButton>("btnPrint")->text(), "Print");
    EXPECT_EQ(control<QPushButton>("btnCopy")->text(), "Copy");
    const auto* stats = control<QPlainTextEdit>("memoStats");
    EXPECT_EQ(stats->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(stats->font().bold());
    EXPECT_EQ(stats->font().pixelSize(), 11);
    EXPECT_TRUE(QFontInfo(stats->font()).fixedPitch());
    EXPECT_EQ(control<QPlainTextEdit>("memoPlays")->font().pixelSize(), 11);
    // Done is the window's first neighbour in the focus chain, so tabbing into the window starts
    // at Done.
    EXPECT_EQ(player_->nextInFocusChain(), control<QWidget>("btnDone"));
}

TEST_F(PlayerWindowTest, ListLineOpensThePlayerWithFiguresAndPlays) {
    openOnAnnLee(2);

    EXPECT_TRUE(player_->isVisible());
    EXPECT_EQ(player_->windowTitle(), "#9 - Lee, Ann");
    EXPECT_EQ(control<QLabel>("lblGameStats")->text(), "Game statistics for #9 - Lee, Ann");
    EXPECT_EQ(control<QLabel>("lblPlays")->text(), "Plays involving #9 - Lee, Ann");
    const QStringList stats = memo("memoStats").split('\n');
    ASSERT_GE(stats.size(), 3);
    // Only the start of the third line is compared, so later columns can change without failing
    // this; the 2 after "Game" matches the version written.
    EXPECT_TRUE(stats[2].startsWith("Game       2   1      5     5  .400     3  .667 "))
        << stats[2].toStdString();
    // Plays are grouped under period headings, each indented two spaces with its clock; "v2" in
    // the text shows they came from the version 2 file.
    EXPECT_EQ(memo("memoPlays"),
              "1st period\n"
              "  10:00  Shot by Lee, Ann\n"
              "2nd period\n"
              "  51:00  Play 1 of v2 by Lee, Ann\n"
              "  52:00  Play 2 of v2 by Lee, Ann");
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(PlayerWindowTest, OpenWindowFollowsReloadsAndAClosedOneIsNotRefilled) {
    openOnAnnLee(1);
    writeGame({.version = 4});
    tick();
    EXPECT_TRUE(memo("memoStats").split('\n')[2].startsWith("Game       4"));
    EXPECT_TRUE(memo("memoPlays").contains("Play 2 of v4"));

    // Once Done hides the window, a reload to version 5 reaches the viewer but leaves the hidden
    // window with its version 4 figures and its last title.
    control<QPushButton>("btnDone")->click();
    EXPECT_FALSE(player_->isVisible());
    writeGame({.version = 5});
    tick();
    EXPECT_EQ(shownVersion(), "v5");
    EXPECT_TRUE(memo("memoStats").split('\n')[2].startsWith("Game       4"));
    EXPECT_EQ(player_->windowTitle(), "#9 - Lee, Ann");
}

TEST_F(PlayerWindowTest, FullRosterWithoutTheUniformIsReported) {
    std::string players;
    // Fills every home roster slot with uniforms 1 to kRosterSlots.
    for (int uni = 1; uni <= kRosterSlots; ++uni)
        players += "<player uni=\"" + std::to_string(uni) + "\" name=\"Player " +
                   std::to_string(uni) + "\"></player>\n";
    writeText(gamePath(), "<sogame><status period=\"1\"></status><team vh=\"H\" name=\"Hosts\">" +
                              players + "</team></sogame>\n");
    monitor_->open(gamePath());

    player_->showPlayer(kHome, "77");

    // The failure is only reported: the window stays hidden and keeps its default title, and the
    // message gives the team as 1 for kHome.
    EXPECT_EQ(messages_.messages(), QStringList{"Could not locate team=1 uni=77"});
    EXPECT_FALSE(player_->isVisible());
    EXPECT_EQ(player_->windowTitle(), "Player stats");
}

TEST_F(PlayerWindowTest, ShownOnThePageColourWithTheFocusOnDone) {
    // The colour is set before opening, so the check shows the page background is applied when the
    // window is shown.
    viewer_->colors().pageBack = QColor(10, 200, 30);
    openOnAnnLee();
    EXPECT_EQ(player_->palette().color(QPalette::Window), QColor(10, 200, 30));
    EXPECT_EQ(player_->focusWidget(), control<QWidget>("btnDone"));
}

TEST_F(PlayerWindowTest, EscapeClosesLikeDone) {
    openOnAnnLee();
    // Escape goes both to the focused button and into the plays memo; the window is shown again
    // before each send, so the second case also starts open.
    for (const char* focused : {"btnDone", "memoPlays"}) {
        SCOPED_TRACE(focused);
        player_->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(control<QWidget>(focused), &escape);
        EXPECT_FALSE(player_->isVisible());
    }
}

TEST_F(PlayerWindowTest, CopyTakesTheSelectionOrElseAllPlays) {
    openOnAnnLee();
    auto* plays = control<QPlainTextEdit>("memoPlays");
    QTextCursor cursor = plays->textCursor();
    cursor.setPosition(13);  // "1st period\n  " before it
    // Positions 13 to 18 select five characters, the clock "10:00" of the first play.
    cursor.setPosition(18, QTextCursor::KeepAnchor);
    plays->setTextCursor(cursor);
    control<QPushButton>("btnCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "10:00");
    EXPECT_EQ(messages_.messages(), QStringList{"Selected play text copied to the clipboard."});

    messages_.clear();
    // With no selection the whole plays text is copied, and afterwards the cursor sits at 0 with
    // nothing selected.
    cursor.clearSelection();
    cursor.setPosition(20);
    plays->setTextCursor(cursor);
    control<QPushButton>("btnCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), plays->toPlainText());
    EXPECT_EQ(messages_.messages(), QStringList{"Play text copied to the clipboard."});
    EXPECT_FALSE(plays->textCursor().hasSelection());
    EXPECT_EQ(plays->textCursor().position(), 0);
}

TEST_F(PlayerWindowTest, PrintsTheWindowAsOnePage) {
    openOnAnnLee();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path("player.pdf")));
    player_->printAndReport(printer);
    EXPECT_EQ(messages_.messages(), QStringList{"Printing screen to the default printer."});
    const std::string pdf = readText(path("player.pdf"));
    EXPECT_TRUE(pdf.starts_with("%PDF"));
    // Counting "/Type /Page" followed by a newline leaves out "/Type /Pages", so a count of 1
    // means exactly one page object was written.
    EXPECT_EQ(QString::fromStdString(pdf).count("/Type /Page\n"), 1);
}

TEST_F(PlayerWindowTest, PrintWithoutAPrinterOffersAPdfNamedAfterTheGame) {
    // Runs only where no default printer exists; the question is answered yes, and the save dialog
    // stub supplies the target file.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer exists";
    openOnAnnLee();
    const QString target = QString::fromStdString(path("player-window.pdf"));
    SaveDialogStub dialog(target);
    messages_.answerYes(true);
    player_->printWindow();
    EXPECT_EQ(messages_.questions(), QStringList{"Save the window as a PDF file instead?"});
    // The suggested name is game1.pdf in the current directory, while the file actually written is
    // the stub's answer.
    EXPECT_EQ(dialog.suggested(), QStringList{QDir::current().filePath("game1.pdf")});
    EXPECT_EQ(messages_.messages().last(), "The window was saved as " + target + ".");
    const std::string pdf = readText(path("player-window.pdf"));
    EXPECT_EQ(QString::fromStdString(pdf).count("/Type /Page\n"), 1);
}

struct ZoomCase {
    const char* name;
    int step;
    QSize window;
    QRect btnDone;
    QRect memoStats;
    QRect memoPlays;
};

// In scales by 1.1 and Out by 0.92, truncating: memoStats width 617 becomes 678 (from 678.7) and
// 567 (from 567.64), and the window's 640 x 480 becomes 704 x 528 and 588 x 441.
const ZoomCase kZoomCases[] = {
    {"In", +1, {704, 528}, {578, 3, 106, 22}, {8, 37, 678, 166}, {7, 246, 678, 238}},
    {"Out", -1, {588, 441}, {483, 2, 89, 19}, {7, 31, 567, 138}, {6, 206, 567, 199}},
};

class PlayerZoomTest : public PlayerWindowTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PlayerZoomTest, FollowsTheViewersZoomStep) {
    const ZoomCase& c = GetParam();
    // Only the viewer is zoomed, yet the player window resizes; its fonts move one point step from
    // their 11 pixel size.
    viewer_->zoom(c.step);
    EXPECT_EQ(player_->size(), c.window);
    EXPECT_EQ(control<QWidget>("btnDone")->geometry(), c.btnDone);
    EXPECT_EQ(control<QWidget>("memoStats")->geometry(), c.memoStats);
    EXPECT_EQ(control<QWidget>("memoPlays")->geometry(), c.memoPlays);
    EXPECT_EQ(control<QWidget>("memoStats")->font().pixelSize(),
              pixelSizeAfterPointStep(11, c.step));
    EXPECT_EQ(control<QWidget>("btnCopy")->font().pixelSize(), pixelSizeAfterPointStep(11, c.step));
}

// The lambda names each instance after its case, so the test names end in In and Out.
INSTANTIATE_TEST_SUITE_P(Steps, PlayerZoomTest, ::testing::ValuesIn(kZoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo
