/*
 * Checks the viewer's colour settings window without showing a modal dialog. The fixture replaces
 * the window's execColorDialog and execWindow hooks, so a test sets the colour the picker returns
 * and the buttons pressed, then calls chooseColors() and checks the viewer's colours, the
 * swatches, the pages and the settings file. Colours are stored as hexadecimal with red in the
 * lowest byte: QColor(0, 160, 0) is written 0x0000a000, and 0x000000ff reads back as pure red.
 * Placement, view-only mode and rereading the file on activation are covered too.
 */
#include "viewer/colors_dialog.h"

#include <QColorDialog>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>

#include "viewer_fixture.h"

namespace kelvo::viewertest {
namespace {

// It differs from each of the five colours OK stores by default, so any change it makes can be
// seen.
const QColor kGreen(0, 160, 0);

class ColorsDialogTest : public ViewerTest {
protected:
    // A reference to the viewer's own window, so the hooks set below are the ones chooseColors
    // uses.
    ColorsDialog& window = viewer->colorsWindow();
    // One entry per colour dialog opened, in the order they opened; dialogPresets holds the colour
    // each one started on.
    QStringList dialogTitles;
    QList<QColor> dialogPresets;

    // Every colour dialog chooses colour, or is cancelled when colour is invalid.
    void chooseInDialog(const QColor& colour) {
        // The colour is captured by value because the lambda runs later, inside chooseColors,
        // after this helper has returned.
        window.execColorDialog = [this, colour](QColorDialog& dialog) {
            dialogTitles << dialog.windowTitle();
            dialogPresets << dialog.currentColor();
            // An invalid QColor stands for the person pressing Cancel in the picker, so the
            // dialog's colour is left unset.
            if (!colour.isValid()) return int(QDialog::Rejected);
            dialog.setCurrentColor(colour);
            return int(QDialog::Accepted);
        };
    }

    // The window "shown modally": a person presses these buttons, then OK or Cancel.
    void pressInWindow(std::vector<void (ColorsDialog::*)()> clicks) {
        // The member-function pointers are called in the given order on the window being shown.
        // The hook returns the result that accept or cancel left on that window.
        window.execWindow = [clicks](ColorsDialog& shown) {
            for (auto click : clicks) (shown.*click)();
            return shown.result();
        };
    }

    // Reads the settings file as Latin-1 text, or gives an empty string when the file does not
    // exist yet.
    QString storedText() const {
        QFile file(QString::fromStdString(settings.path()));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

TEST_F(ColorsDialogTest, DesignLayout) {
    EXPECT_EQ(window.windowTitle(), "Color settings");
    EXPECT_EQ(window.size(), QSize(474, 439));
    EXPECT_EQ(window.findChild<QWidget*>("pnlSample")->geometry(), QRect(0, 232, 474, 207));
    EXPECT_EQ(window.findChild<QPushButton*>("btnVisBack")->geometry(), QRect(8, 176, 129, 25));
    EXPECT_TRUE(window.findChild<QPushButton*>("btnOk")->isDefault());
    auto* sample = window.findChild<QListView*>("lbHsample");
    EXPECT_EQ(listLines(sample).size(), 9);
    EXPECT_EQ(listLines(sample).at(4), "Player 5 statsistics");
    EXPECT_EQ(window.findChild<QLabel*>("lblHsample")->text(), " Visitor stats heading");
}

TEST_F(ColorsDialogTest, OpensInTheMiddleOfTheDesktopWhereverTheViewerIs) {
    viewer->show();
    viewer->zoom(+1);  // the viewer now sits in the top-left corner
    QPoint centre;
    // Records where the window was placed instead of showing it, then cancels.
    window.execWindow = [&centre](ColorsDialog& shown) {
        centre = shown.geometry().center();
        return int(QDialog::Rejected);
    };
    viewer->chooseColors();
    const QPoint desktop = window.screen()->availableGeometry().center();
    // The two centres may differ by at most 2 pixels, x and y distances added together.
    EXPECT_LE((centre - desktop).manhattanLength(), 2) << centre.x() << "," << centre.y();
}

TEST_F(ColorsDialogTest, OkStoresAllFiveColoursInOrder) {
    pressInWindow({&ColorsDialog::accept});
    viewer->chooseColors();
    const QString stored = storedText();
    const char* lines[] = {"ColorPageback=0x00e1ffff", "ColorHback=0x00ebebeb",
                           "ColorHtext=0x00000080", "ColorVback=0x00ebebeb",
                           "ColorVtext=0x00800000"};
    // Starting at -1 makes a missing key fail, because indexOf gives -1 for it. Each key found
    // must come after the one before it.
    qsizetype previous = -1;
    for (const char* line : lines) {
        const qsizetype at = stored.indexOf(QLatin1String(line));
        EXPECT_GT(at, previous) << line << "\n" << stored.toStdString();
        previous = at;
    }
    // Pressing OK alone shows no message.
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ColorsDialogTest, AChosenColourShowsAtOnceAndOkKeepsIt) {
    chooseInDialog(kGreen);
    pressInWindow({&ColorsDialog::chooseHomeText, &ColorsDialog::accept});
    viewer->chooseColors();
    EXPECT_EQ(dialogTitles, QStringList{"Home text color"});
    // The picker opens on the current home text colour, the default 0x00000080; read with red in
    // the low byte, that is (128, 0, 0).
    EXPECT_EQ(dialogPresets, QList<QColor>{QColor(128, 0, 0)});
    EXPECT_EQ(viewer->colors().homeText, kGreen);
    EXPECT_EQ(window.findChild<QWidget*>("pnlHtext")->palette().color(QPalette::Window), kGreen);
    // 160 is a0 in hexadecimal, so it sits in the middle, green, byte.
    EXPECT_EQ(settings.readSetting("Colors", "ColorHtext", ""), "0x0000a000");
    // The viewer's pages take it too: the home heading reads inverted over the home list.
    EXPECT_EQ(label("lblSummaryHroster")->palette().color(QPalette::Window), kGreen);
    EXPECT_EQ(list("lbHroster")->palette().color(QPalette::Text), kGreen);
}

TEST_F(ColorsDialogTest, CancelPutsEveryColourBackAndStoresNothing) {
    chooseInDialog(kGreen);
    pressInWindow({&ColorsDialog::choosePageBack, &ColorsDialog::chooseVisitorText,
                   &ColorsDialog::chooseHomeBack, &ColorsDialog::cancel});
    // Three colours change before Cancel is pressed, and all three must return to these values.
    const DisplayColors before = viewer->colors();
    viewer->chooseColors();
    EXPECT_EQ(dialogTitles, (QStringList{"Page background color", "Visitor text color",
                                         "Home text background color"}));
    EXPECT_TRUE(viewer->colors() == before);
    // Cancel writes no file at all, not even the unchanged colours.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.path())));
}

TEST_F(ColorsDialogTest, CancellingTheColourDialogChangesNothing) {
    // The picker is cancelled but the window is accepted, so OK keeps the colours the viewer
    // already had.
    chooseInDialog(QColor());
    pressInWindow({&ColorsDialog::chooseVisitorBack, &ColorsDialog::accept});
    viewer->chooseColors();
    EXPECT_EQ(dialogTitles, QStringList{"Visitor text background color"});
    EXPECT_EQ(viewer->colors(), DisplayColors{});
}

TEST_F(ColorsDialogTest, ASwatchClickChoosesItsColour) {
    chooseInDialog(kGreen);
    window.paintColorSamples();
    QWidget* swatch = window.findChild<QWidget*>("pnlVback");
    // Only a left-button release is sent, with no press before it, so the swatch acts on the
    // release alone.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(swatch, &release);
    EXPECT_EQ(dialogTitles, QStringList{"Visitor text background color"});
    // The colour takes effect straight from the click, without the window's OK.
    EXPECT_EQ(viewer->colors().visitorBack, kGreen);
}

TEST_F(ColorsDialogTest, ViewOnlyShowsTheNoticeOnceAndStoresNothing) {
    viewer->setViewOnly(true);
    chooseInDialog(kGreen);
    pressInWindow({&ColorsDialog::choosePageBack, &ColorsDialog::accept});
    viewer->chooseColors();
    // A second choice in view-only mode adds no second notice.
    viewer->chooseColors();
    EXPECT_EQ(messages.messages(), QStringList{"Colors will be changed for your computer screen "
                                               "only -- view-only mode is currently set."});
    EXPECT_EQ(viewer->colors().pageBack, kGreen);
    // The colour is in use but never written to the file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.path())));
}

TEST_F(ColorsDialogTest, ComingBackFromTheColoursWindowIsNoActivation) {
    // 0x000000ff has ff in the low, red, byte, so it reads as (255, 0, 0).
    writeSettings("[Colors]\nColorPageback=0x000000ff\n");
    viewer->show();
    QApplication::setActiveWindow(viewer.get());
    EXPECT_EQ(viewer->colors().pageBack, QColor(255, 0, 0));
    viewer->colors().pageBack = kGreen;  // chosen in view-only mode, not stored
    window.show();
    QApplication::setActiveWindow(&window);
    window.hide();
    // Activation on the return from the colours window keeps the green that was not stored.
    QApplication::setActiveWindow(viewer.get());
    EXPECT_EQ(viewer->colors().pageBack, kGreen);
    // Coming back from any other window of the program reads the stored colours again.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(viewer.get());
    EXPECT_EQ(viewer->colors().pageBack, QColor(255, 0, 0));
}

TEST_F(ColorsDialogTest, ActivationReadsStoredColoursInAnyHexadecimalForm) {
    struct Case {
        const char* stored;
        QColor expected;
    } cases[] = {
        {"0x00e1ffff", QColor(255, 255, 225)},
        {"00E1FFFF", QColor(255, 255, 225)},
        {"0X0000FF", QColor(255, 0, 0)},
        {"ff0000", QColor(0, 0, 255)},
        {"", QColor(1, 2, 3)},
        {"   ", QColor(1, 2, 3)},
        {"zz", QColor(1, 2, 3)},
    };
    // Each case starts from (1, 2, 3). Text that is not hexadecimal, such as an empty, blank or
    // "zz" value, leaves that colour in place. A 0x or 0X prefix and either letter case all parse,
    // and "ff0000" puts ff in the blue byte, giving (0, 0, 255).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        viewer->colors().visitorBack = QColor(1, 2, 3);
        writeSettings(std::string("[Colors]\nColorVback=") + c.stored + "\n");
        viewer->onActivated();
        EXPECT_EQ(viewer->colors().visitorBack, c.expected);
        // The visitor stats list takes the new background as its base colour.
        EXPECT_EQ(list("lbStatsVstats")->palette().color(QPalette::Base), c.expected);
    }
}

}  // namespace
}  // namespace kelvo::viewertest
