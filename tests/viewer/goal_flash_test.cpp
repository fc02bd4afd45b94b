/*
 * Checks the goal flash on the viewer's scoreboard band. When a game is shown after an earlier
 * snapshot of it and a goal appears, a panel lights on the scoring side in that team's colour, and
 * a single-shot 3 s timer is started. The fixture shows each game through one long-lived
 * ViewerWindow, passing the game already on screen as the previous snapshot so goals are found. It
 * also grabs the band into PNGs for a person to look at. The flash must leave every band text
 * unchanged and stay clear of the other labels, zoomed too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <map>

#include "game_xml.h"
#include "load_snapshot.h"
#include "settings/settings_store.h"
#include "temp_dir.h"
#include "viewer/viewer_window.h"

namespace kelvo {
namespace {

using test::GameXml;

const char* const kHomeGoal = test::kHomeGoalByLee;
const char* const kVisitorGoal = test::kVisitorGoalByDoe;

GameXml secondHalf(std::string scores, int visitor, int home) {
    return test::secondHalfWith(std::move(scores), visitor, home);
}

// Every text of the band, by label; the paused notice aside, whose text comes with activation.
std::map<std::string, std::string> bandTexts(const ViewerWindow& viewer) {
    // Keyed by object name, so two bands compare equal only when every label holds the same text.
    std::map<std::string, std::string> texts;
    for (const QLabel* shown : viewer.findChild<QWidget*>("pnlTop")->findChildren<QLabel*>())
        if (shown->objectName() != "lblPaused")
            texts[shown->objectName().toStdString()] = shown->text().toStdString();
    return texts;
}

class GoalFlash : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures go to $KELVO_PICTURES when it is set, otherwise into the test's temporary
        // folder.
        folder_ = qEnvironmentVariableIsSet("KELVO_PICTURES")
                      ? qEnvironmentVariable("KELVO_PICTURES")
                      : QString::fromStdString(dir_.file("pictures"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        viewer_.resize(640, 480);
        viewer_.show();
    }
    void show(const GameXml& game) {
        // Each load gets its own file name, game1.xml, game2.xml and so on, and takes the game on
        // screen as its predecessor. So showing a level game and then a goal gives the goal as a
        // new moment.
        const SnapshotPtr snapshot =
            test::loadSnapshot(dir_.write("game" + std::to_string(++loads_) + ".xml", game.text()),
                               viewer_.shownGame().get());
        ASSERT_TRUE(snapshot);
        viewer_.showGame(snapshot);
        // Lets pending layout and painting run before the test reads geometry or grabs pixels.
        QApplication::processEvents();
    }
    QWidget* flash(const char* name) const { return viewer_.findChild<QWidget*>(name); }
    bool lit(const char* name) const { return !flash(name)->isHidden(); }
    QImage bandPicture(const char* name) const {
        const QImage image = viewer_.findChild<QWidget*>("pnlTop")->grab().toImage();
        EXPECT_TRUE(image.save(folder_ + "/" + name + ".png")) << name;
        return image;
    }

    // Declared in this order because each member is built from the one before it: the store's file
    // lies in dir_, and the viewer reads the store.
    test::TempDir dir_;
    SettingsStore settings_{dir_.file("ovraso.ini")};
    ViewerWindow viewer_{settings_};
    QString folder_;
    int loads_ = 0;
};

// A goal lights the scoring team's side of the band in its colour, for the named time; the band's
// texts are exactly those of the same game shown without a flash.
TEST_F(GoalFlash, AGoalLightsTheScoringSideAndLeavesEveryTextAsItIs) {
    struct Case {
        const char* name;
        GameXml after;
        bool home;
        bool visitor;
    } const cases[] = {
        {"home", secondHalf(kHomeGoal, 0, 1), true, false},
        {"visitor", secondHalf(kVisitorGoal, 1, 0), false, true},
        {"both", secondHalf(std::string(kHomeGoal) + kVisitorGoal, 1, 1), true, true},
        {"no-goal", secondHalf("", 0, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A first load of the game after the goal: no moments, nothing lit.
        ViewerWindow unlit(settings_);
        // This window is the reference whose band texts the flashed band must equal.
        unlit.showGame(test::loadSnapshot(dir_.write("unlit.xml", c.after.text())));
        EXPECT_FALSE(unlit.goalFlashTimer().isActive());

        // Ends any flash left from the previous case, so each case starts unlit.
        viewer_.endGoalFlash();
        // A level game first, so the second load has a goal to find.
        show(secondHalf("", 0, 0));
        show(c.after);
        EXPECT_EQ(lit("pnlGoalHome"), c.home);
        EXPECT_EQ(lit("pnlGoalVisitor"), c.visitor);
        EXPECT_EQ(viewer_.goalFlashTimer().isActive(), c.home || c.visitor);
        EXPECT_EQ(bandTexts(viewer_), bandTexts(unlit));
        const QImage band = bandPicture((std::string("band-goal-") + c.name).c_str());
        if (c.home) {
            // Two pixels in from the panel's corner: inside the flash but clear of its edge.
            const QPoint inside = flash("pnlGoalHome")->geometry().topLeft() + QPoint(2, 2);
            EXPECT_EQ(band.pixelColor(inside), viewer_.colors().homeText);
        }
        if (c.visitor) {
            // The visitor's default navy is lightened so that it shows on the navy band.
            const QPoint inside = flash("pnlGoalVisitor")->geometry().topLeft() + QPoint(2, 2);
            EXPECT_NE(band.pixelColor(inside), QColor(0, 0, 128));
        }
    }
}

TEST_F(GoalFlash, TheFlashEndsAfterThreeSecondsAndStaysClearOfTheOtherTexts) {
    show(secondHalf("", 0, 0));
    show(secondHalf(kHomeGoal, 0, 1));
    // The flash lasts 3000 ms and fires only once.
    EXPECT_EQ(viewer_.goalFlashTimer().interval(), 3000);
    EXPECT_TRUE(viewer_.goalFlashTimer().isSingleShot());
    for (const char* other : {"lblBoardPrd", "lblBoardTmInfo", "lblBoardLastPlay"}) {
        const QRect label = viewer_.findChild<QLabel*>(other)->geometry();
        EXPECT_FALSE(flash("pnlGoalHome")->geometry().intersects(label)) << other;
    }
    // Opening another game ends the flash at once.
    viewer_.prepareForGame();
    EXPECT_FALSE(lit("pnlGoalHome"));
    EXPECT_FALSE(viewer_.goalFlashTimer().isActive());
    // (10, 2) lies near the band's top left, and it is navy again once the flash is gone.
    EXPECT_EQ(bandPicture("band-goal-over").pixelColor(10, 2), QColor(0, 0, 128));

    // Zoomed, the flash still holds the team's name and score.
    viewer_.zoom(+1);
    // Both sides score, so the visitor panel is lit while zoomed.
    show(secondHalf(std::string(kHomeGoal) + kVisitorGoal, 1, 1));
    bandPicture("band-goal-zoomed");
    const int lastPlayTop = viewer_.findChild<QLabel*>("lblBoardLastPlay")->y();
    for (const char* name : {"lblBoardVisid", "lblBoardVscore"}) {
        const QRect label = viewer_.findChild<QLabel*>(name)->geometry();
        // The label is cut off at the row above the last-play text, and the visitor flash must
        // cover that part of both the name and the score.
        const QRect aboveLastPlay(label.topLeft(), QPoint(label.right(), lastPlayTop - 1));
        EXPECT_TRUE(flash("pnlGoalVisitor")->geometry().contains(aboveLastPlay)) << name;
    }
}

}  // namespace
}  // namespace kelvo
