/*
 * Tests OptionsDialog over a settings store at ovraso.ini in a fresh start directory: its design
 * size and its only named controls, a picture for a person to inspect, the announce-goals
 * checkbox, and the window placement kept under key "Options" of section "Window". Placement text
 * reads top, left, width, height, so "40,30,500,300" puts the window at x 30, y 40. Activation
 * applies a stored placement; closing in the normal state writes one back.
 */
#include "shell/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <vector>

#include "settings/settings_store.h"
#include "start_dir.h"

namespace kelvo {
namespace {

class OptionsWindow : public testing::Test {
protected:
    std::string stored() const { return settings_.readSetting("Window", "Options", "(none)"); }

    // Members are built in this order: settings_ needs the folder's path, and form_ reads
    // settings_.
    StartDir dir_;
    SettingsStore settings_{dir_.file("ovraso.ini")};
    OptionsDialog form_{settings_};
};

TEST_F(OptionsWindow, StartsEmptyAtItsDesignSize) {
    EXPECT_EQ(form_.windowTitle(), "Options");
    EXPECT_EQ(form_.size(), QSize(870, 640));
    // The web view's settings and the announcements are the window's only controls.
    EXPECT_NE(form_.findChild<QWidget*>("chkServe"), nullptr);
    for (const QWidget* control : form_.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Unnamed widgets and the toolkit's own qt_ children are skipped; every other control must
        // be one of these six.
        if (name.isEmpty() || name.startsWith("qt_")) continue;
        EXPECT_TRUE(name == "chkServe" || name == "spnPort" || name == "chkNetwork" ||
                    name == "edtPublish" || name == "btnPublishBrowse" || name == "chkAnnounce")
            << name.toStdString();
    }
    EXPECT_EQ(form_.palette().color(QPalette::Window), QColor(Qt::white));
}

// KELVO_PICTURES names a folder to keep the picture in for a person to look at.
TEST_F(OptionsWindow, PictureWithEveryWebChoice) {
    // Without KELVO_PICTURES, the picture goes into the temporary start folder and is removed with
    // it.
    const QString folder = qEnvironmentVariableIsSet("KELVO_PICTURES")
                               ? qEnvironmentVariable("KELVO_PICTURES")
                               : QString::fromStdString(dir_.path());
    form_.resize(700, 200);
    const QImage image = form_.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir(folder).filePath("options.png")));
}

// Off by default; a choice is stored under a key of its own at once and told, and a view-only run
// keeps it for the run only.
TEST_F(OptionsWindow, AnnounceGoalsIsOffByDefaultAndStoredUnderItsOwnKey) {
    auto* announce = form_.findChild<QCheckBox*>("chkAnnounce");
    ASSERT_NE(announce, nullptr);
    EXPECT_EQ(announce->text(), "Announce goals and the final whistle");
    EXPECT_FALSE(announce->isChecked());
    std::vector<bool> told;
    QObject::connect(&form_, &OptionsDialog::announceGoalsChanged,
                     [&told](bool on) { told.push_back(on); });
    // Checking stores "1" under Options/AnnounceGoals and touches no Web key; a second dialog over
    // the same settings opens checked.
    announce->setChecked(true);
    EXPECT_EQ(settings_.readSetting("Options", "AnnounceGoals", "(none)"), "1");
    EXPECT_EQ(settings_.readSetting("Web", "Serve", "(none)"), "(none)");
    OptionsDialog reopened(settings_);
    EXPECT_TRUE(reopened.findChild<QCheckBox*>("chkAnnounce")->isChecked());
    announce->setChecked(false);
    EXPECT_EQ(settings_.readSetting("Options", "AnnounceGoals", "(none)"), "0");

    // In view-only mode a change is still signalled, but the stored "0" stays.
    form_.setViewOnly(true);
    announce->setChecked(true);
    EXPECT_EQ(settings_.readSetting("Options", "AnnounceGoals", "(none)"), "0");
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

// A side stored as 0 is as small as the toolkit lets a window be.
void expectSide(int actual, int stored) {
    // A stored side of 0 asks for an empty window, which the toolkit keeps at most one pixel wide
    // or high.
    if (stored == 0) {
        EXPECT_LE(actual, 1);
    } else {
        EXPECT_EQ(actual, stored);
    }
}

TEST_F(OptionsWindow, ActivationAppliesTheStoredPlacement) {
    struct Case {
        const char* value;
        QPoint position;
        int width;
        int height;
    } const cases[] = {
        {"40,30,500,300", {30, 40}, 500, 300},
        {"  ", {7, 9}, 870, 640},  // blanks only: the window stays where it was
        {"60,50", {50, 60}, 0, 0},
        {"60,50,400x", {50, 60}, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts from the same 870 by 640 geometry at (7, 9), so a case that changes
        // nothing shows as those values.
        form_.setGeometry(7, 9, 870, 640);
        settings_.writeSetting("Window", "Options", c.value);
        form_.onActivated();
        EXPECT_EQ(form_.pos(), c.position);
        expectSide(form_.width(), c.width);
        expectSide(form_.height(), c.height);
    }
}

TEST_F(OptionsWindow, ClosingStoresThePlacementOnlyInTheNormalState) {
    form_.setGeometry(120, 80, 600, 400);
    form_.show();
    form_.close();
    const QPoint at = form_.pos();
    // The stored position is taken from the window's actual place after closing, written top
    // first, then left, width and height.
    EXPECT_EQ(stored(), std::to_string(at.y()) + "," + std::to_string(at.x()) + ",600,400");

    settings_.writeSetting("Window", "Options", "1,2,300,200");
    // Closing while maximized leaves the stored "1,2,300,200" alone, and a later normal activation
    // applies that 300 by 200 size.
    form_.showMaximized();
    form_.close();
    EXPECT_EQ(stored(), "1,2,300,200");

    form_.showNormal();
    form_.onActivated();
    EXPECT_EQ(form_.size(), QSize(300, 200));
}

}  // namespace
}  // namespace kelvo
