/*
 * Tests the viewer's fallback when the machine has no default printer. printWindow asks whether to
 * save the window as a PDF instead, goes through a stubbed save dialog, and reports each outcome
 * through the fixture's message recorder. The Copy button's context menu is also covered: its
 * first action writes the whole game as a multi-page PDF and its second the score card as a PNG.
 * saveGamePdf is checked against a target whose folder is missing. Results are read back with
 * external PDF command-line tools or from the PNG header, so SetUp must skip machines that have a
 * printer or lack those tools.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinterInfo>
#include <set>

#include "pages/page_lines.h"
#include "pdf_tools.h"
#include "save_dialog_stub.h"
#include "viewer_fixture.h"

namespace kelvo::viewertest {
namespace {

// These texts must match the viewer's exactly, because the tests compare whole message lists for
// equality.
const QString kNoPrinter =
    QStringLiteral("There is no default printer: the window was not printed.");
const QString kOfferPdf = QStringLiteral("Save the window as a PDF file instead?");

class WindowPdfTest : public ViewerTest {
protected:
    void SetUp() override {
        // With a default printer, printWindow would print instead of offering the PDF, and none of
        // the expectations below would hold.
        if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer exists";
        // imageCount, pdfInfoField and pdftotext below all run these tools.
        if (!test::havePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
        showSample();
    }
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    // The images of the PDF, one line each, as pdfimages lists them.
    int imageCount(const std::string& pdf) const {
        // pdfimages -list prints two header lines before one line per image, so the newline count
        // minus 2 is the image count. For example, three newlines give one image.
        const std::string list = test::commandOutput("pdfimages -list '" + pdf + "'");
        return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;
    }

    // The Copy button's context menu item.
    QAction* savePdfAction() const {
        // The menu is looked up by object name. A missing menu or an empty one yields null, so the
        // caller's ASSERT_NE fails instead of dereferencing nothing.
        auto* menu = viewer->findChild<QMenu*>(QStringLiteral("mnuCopy"));
        return menu && !menu->actions().isEmpty() ? menu->actions().front() : nullptr;
    }
};

TEST_F(WindowPdfTest, PrintWithoutAPrinterSavesTheWindowAsOnePdfPage) {
    const QString target = dir.filePath("window.pdf");
    SaveDialogStub dialog(target);
    // The answer is set before printWindow because the question is asked inside that call.
    messages.answerYes(true);
    viewer->printWindow();
    EXPECT_EQ(messages.questions(), QStringList{kOfferPdf});
    // The suggested name lies in the process's current directory, not in the test's own dir.
    EXPECT_EQ(dialog.suggested(), QStringList{QDir::current().filePath("sogame.pdf")});
    // The order is fixed: the no-printer notice comes first, then the result of the save.
    EXPECT_EQ(messages.messages(),
              (QStringList{kNoPrinter, "The window was saved as " + target + "."}));
    EXPECT_EQ(test::pdfInfoField(target.toStdString(), "Pages"), "1");
    // One page holding one image means the window was captured as a single picture.
    EXPECT_EQ(imageCount(target.toStdString()), 1);
}

TEST_F(WindowPdfTest, NoOrCancelSavesNothing) {
    const struct {
        const char* name;
        bool yes;
        QString chosen;
        // dialogs is how often the save dialog is expected to open: 0 after No, because the dialog
        // is then never shown.
        int dialogs;
    } cases[] = {
        {"answered No", false, dir.filePath("window.pdf"), 0},
        {"dialog cancelled", true, QString(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing between cases keeps the second case from seeing the first case's messages.
        messages.clear();
        SaveDialogStub dialog(c.chosen);
        messages.answerYes(c.yes);
        viewer->printWindow();
        EXPECT_EQ(dialog.captions().size(), c.dialogs);
        EXPECT_EQ(messages.messages(), QStringList{kNoPrinter});
        // In the No case the stub would have returned a real path, so this proves nothing was
        // written without the dialog.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("window.pdf")));
    }
}

TEST_F(WindowPdfTest, UnwritableTargetIsReportedAndLeavesNothing) {
    // The subfolder does not exist, so writing fails.
    const QString target = dir.filePath("missing/window.pdf");
    SaveDialogStub dialog(target);
    messages.answerYes(true);
    viewer->printWindow();
    // The ASSERT guards the at(1) below against an out-of-range read.
    ASSERT_EQ(messages.messages().size(), 2);
    // Only the prefix is compared, because the reason after the colon comes from the system.
    EXPECT_TRUE(
        messages.messages().at(1).startsWith("The window was not saved as " + target + ": "))
        << messages.messages().at(1).toStdString();
    // A failed save must not create the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// The Copy button's context menu writes the box score on the first sheet and then the
// play-by-play, with the figures the pages show.
TEST_F(WindowPdfTest, CopyMenuSavesTheGameAsADocument) {
    QAction* action = savePdfAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Save the game as PDF…"));
    // With a custom policy, the button emits a request for its menu instead of showing a default
    // one.
    EXPECT_EQ(child<QPushButton>("btnCopy")->contextMenuPolicy(), Qt::CustomContextMenu);
    const QString target = dir.filePath("game.pdf");
    SaveDialogStub dialog(target);
    // The checks right after trigger rely on the save having finished within that call.
    action->trigger();
    EXPECT_EQ(dialog.suggested(), QStringList{QDir::current().filePath("sogame.pdf")});
    EXPECT_EQ(messages.messages(), QStringList{"The game was saved as " + target + "."});
    // -f 1 -l 1 limits the text to the first sheet, and -layout keeps each table row on one line.
    const std::vector<std::string> read = test::squeezedLines(
        test::commandOutput("pdftotext -layout -f 1 -l 1 '" + target.toStdString() + "' -"));
    std::string firstSheet;
    // Joining the lines with newlines means each wanted text must lie within a single line.
    for (const std::string& line : read) firstSheet += line + "\n";
    for (const char* wanted : {"Final", "Shots on goal 5 14", "9 Ann Lee 6 3 1 4 0-0",
                               "4 Castell, Ren\xc3\xa9"
                               "e 0 0 0 0 0-0",
                               "00 Tess Marlow 90:00 0 5 2 3 W", "Scoring summary"})
        EXPECT_NE(firstSheet.find(wanted), std::string::npos) << "missing: " << wanted;
    // Three pages: the box score sheet, then the play-by-play.
    EXPECT_EQ(test::pdfInfoField(target.toStdString(), "Pages"), "3");
}

// The same menu saves the score card through the loaded writer: the final card of a game that is
// over, a square PNG.
TEST_F(WindowPdfTest, CopyMenuSavesTheScoreCard) {
    auto* menu = viewer->findChild<QMenu*>(QStringLiteral("mnuCopy"));
    ASSERT_NE(menu, nullptr);
    // Exactly two actions are expected; index 1 is the score card.
    ASSERT_EQ(menu->actions().size(), 2);
    QAction* action = menu->actions().at(1);
    EXPECT_EQ(action->text(), QStringLiteral("Save the score card…"));
    const QString target = dir.filePath("card.png");
    SaveDialogStub dialog(target);
    action->trigger();
    EXPECT_EQ(dialog.suggested(), QStringList{QDir::current().filePath("sogame-final.png")});
    EXPECT_EQ(messages.messages(), QStringList{"The score card was saved as " + target + "."});
    QFile png(target);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The 24 bytes cover the 8-byte signature and the IHDR length and type, followed by the width
    // at offset 16 and the height at offset 20.
    const QByteArray head = png.read(24);
    ASSERT_EQ(head.size(), 24);
    EXPECT_EQ(head.mid(1, 3), QByteArray("PNG"));
    EXPECT_EQ(head.mid(16, 8), QByteArray::fromHex("0000043800000438"));  // 1080 by 1080
}

TEST_F(WindowPdfTest, GameDocumentToAnUnwritableTarget) {
    const QString target = dir.filePath("missing/game.pdf");
    SaveDialogStub dialog(target);
    // The save is called directly here, not through the menu.
    viewer->saveGamePdf();
    // Unlike the window case, the whole text is compared, including the system's reason for the
    // missing directory.
    EXPECT_EQ(messages.messages(), QStringList{"The game was not saved: cannot write " + target +
                                               ": No such file or directory"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

}  // namespace
}  // namespace kelvo::viewertest
