/*
 * Grabs the viewer's scoreboard band, its bottom bar and the player window on a sample game and
 * saves them as PNGs, checking pixel colours, texts and layout along the way. LiveRig supplies the
 * viewer, player window, monitor, season and career readers and the temporary folder. SetUp reads
 * the sample season and career files and opens the sample game, and TearDown hides both windows
 * before the rig is torn down. The freshness tests call showHealth directly with each GameHealth
 * state and check the dot's colour, the words beside it and where they sit in the bar.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>

#include "live_rig.h"

namespace kelvo {
namespace {

using test_support::LiveRig;

// Pictures of the scoreboard band and of the player window on the sample game, for a person to
// look at: saved into $KELVO_PICTURES when set, else into the test's own folder.
class LivePictures : public LiveRig {
protected:
    void SetUp() override {
        // The rig must be set up first, because the readers, the monitor and the windows used
        // below come from it.
        LiveRig::SetUp();
        folder_ = qEnvironmentVariableIsSet("KELVO_PICTURES")
                      ? qEnvironmentVariable("KELVO_PICTURES")
                      : dir_.filePath("pictures");
        ASSERT_TRUE(QDir().mkpath(folder_));
        // Sample files come from the source tree. Both teams' season files must read, but the
        // result of reading the career file is not checked.
        const std::string samples = std::string(KELVO_SOURCE_DIR) + "/samples/";
        ASSERT_TRUE(season_.readSeasonFile(kVisitor, samples + "vseas.xml"));
        ASSERT_TRUE(season_.readSeasonFile(kHome, samples + "hseas.xml"));
        career_.readCareerFile(kHome, samples + "hcar.xml");
        monitor_->open(samples + "sogame.xml");
        viewer_->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        player_->hide();
        viewer_->hide();
        LiveRig::TearDown();
    }
    // Grabs the widget as it is drawn now and saves it under its name. A failed save fails the
    // test, but the image is still returned.
    QImage save(QWidget* widget, const char* name) {
        const QImage image = widget->grab().toImage();
        EXPECT_TRUE(image.save(folder_ + "/" + name + ".png")) << name;
        return image;
    }
    QStringList statsLines() const {
        // One entry per line of the stats text; for a skater the fourth and fifth lines hold the
        // season and career rows.
        return player_->findChild<QPlainTextEdit*>("memoStats")->toPlainText().split('\n');
    }

    QString folder_;
};

TEST_F(LivePictures, BandIsNavyAndGreyWhilePaused) {
    QWidget* band = viewer_->findChild<QWidget*>("pnlTop");
    // (180, 2) lies near the band's top: navy while the game runs, grey once paused.
    EXPECT_EQ(save(band, "band").pixelColor(180, 2), QColor(0, 0, 128));
    monitor_->togglePause();
    const QImage paused = save(band, "band-paused");
    EXPECT_EQ(paused.pixelColor(180, 2), QColor(128, 128, 128));
    // The red notice at the band's right edge.
    EXPECT_FALSE(viewer_->findChild<QWidget*>("lblPaused")->isHidden());
}

TEST_F(LivePictures, PlayerWindowOfASkaterAndOfAGoalieWithSeasonAndCareer) {
    // The player window's background at (300, 5) must match the viewer's page background colour.
    player_->openPlayerFromLine(kHome, "9  Ann Lee");
    QApplication::processEvents();
    const QImage skater = save(player_.get(), "player-skater");
    EXPECT_EQ(skater.pixelColor(300, 5), viewer_->colors().pageBack);
    const QStringList skaterLines = statsLines();
    ASSERT_GE(skaterLines.size(), 5);
    EXPECT_TRUE(skaterLines[3].startsWith("Season")) << skaterLines.join('\n').toStdString();
    EXPECT_TRUE(skaterLines[4].startsWith("Career")) << skaterLines.join('\n').toStdString();

    // The leading newlines make each row start its own line, and the spaces check the fixed-width
    // columns.
    player_->showPlayer(kHome, "00");
    QApplication::processEvents();
    save(player_.get(), "player-goalie");
    const QString goalie = statsLines().join('\n');
    EXPECT_TRUE(goalie.contains("\nGame     1 ")) << goalie.toStdString();
    EXPECT_TRUE(goalie.contains("\nSeason  11 ")) << goalie.toStdString();
    EXPECT_TRUE(goalie.contains("\nCareer ")) << goalie.toStdString();
}

// The freshness indicator beside the buttons in its three colours, with the whole window once.
TEST_F(LivePictures, FreshnessIndicatorInEachState) {
    struct Case {
        const char* name;
        GameHealth::State state;
        QColor colour;
    } cases[] = {
        {"fresh", GameHealth::State::kFresh, QColor(0, 170, 0)},
        {"stale", GameHealth::State::kStale, QColor(230, 150, 0)},
        {"failing", GameHealth::State::kFailing, QColor(200, 0, 0)},
    };
    auto* bar = viewer_->findChild<QWidget*>("pnlBot");
    auto* dot = viewer_->findChild<QWidget*>("lblFreshness");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each state is shown with the game's own change time and a reason text; only the colour
        // at the dot's centre is compared.
        viewer_->showHealth({c.state, monitor_->shownGame()->changedAt, "not found"});
        QApplication::processEvents();
        const QImage image = save(bar, (std::string("freshness-") + c.name).c_str());
        EXPECT_EQ(image.pixelColor(dot->geometry().center()), c.colour);
    }
    // The last state shown was failing, so the whole window is saved with the red dot.
    save(viewer_.get(), "viewer-failing");
}

// Each state in words beside the dot, not by colour alone. The words end where the status text
// ended, left of the Help button, and the status text gives way: nothing overlaps or is cut, at
// the design width too. The tooltip keeps when the game changed and why a file is not shown.
TEST_F(LivePictures, FreshnessIndicatorSaysItsStateInWords) {
    const GameSnapshot::Clock::time_point changedAt = monitor_->shownGame()->changedAt;
    // The change time in local HH:mm, the form the live words are expected to use.
    const QString hhmm =
        QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(changedAt.time_since_epoch())
                .count())
            .toString("HH:mm");
    // For the stale cases the words give the time without change in whole minutes, so a full day
    // still reads 1440 min. In the failing case the reason shows only in the tooltip.
    struct Case {
        const char* name;
        GameHealth health;
        QString words;
        const char* tipHolds;
    } const cases[] = {
        {"live", {GameHealth::State::kFresh, changedAt, ""}, "Live · " + hhmm, "Updated "},
        {"final", {GameHealth::State::kFinal, changedAt, ""}, "Final", "Updated "},
        {"stale",
         {GameHealth::State::kStale, changedAt, "", std::chrono::minutes(5)},
         "No change for 5 min",
         "no change"},
        {"stale-long",
         {GameHealth::State::kStale, changedAt, "", std::chrono::minutes(1440)},
         "No change for 1440 min",
         "no change"},
        {"unreadable",
         {GameHealth::State::kFailing, changedAt, "incomplete: the file ends early"},
         "File unreadable",
         "the file ends early"},
    };
    // The window is put back to 640 by 480 so the layout checks hold at that size.
    viewer_->resize(640, 480);
    QApplication::processEvents();
    auto* bar = viewer_->findChild<QWidget*>("pnlBot");
    auto* info = viewer_->findChild<QLabel*>("lblInfo");
    auto* dot = viewer_->findChild<QLabel*>("lblFreshness");
    auto* words = viewer_->findChild<QLabel*>("lblFreshnessWords");
    auto* help = viewer_->findChild<QWidget*>("btnHelp");
    // The status text before any health is shown, which must stay the same through every state.
    const QString infoText = info->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer_->showHealth(c.health);
        QApplication::processEvents();
        save(bar, (std::string("freshness-words-") + c.name).c_str());
        EXPECT_EQ(words->text(), c.words);
        EXPECT_FALSE(words->isHidden());
        EXPECT_TRUE(words->toolTip().contains(c.tipHolds)) << words->toolTip().toStdString();
        EXPECT_EQ(dot->toolTip(), words->toolTip());
        // The words' label is wide enough for its whole text, so none of it is cut.
        EXPECT_GE(words->width(), words->fontMetrics().horizontalAdvance(c.words));
        // Left to right: status text, dot, words, then the Help button, each ending before the
        // next begins.
        EXPECT_LT(info->geometry().right(), dot->geometry().left());
        EXPECT_LT(dot->geometry().right(), words->geometry().left());
        EXPECT_LT(words->geometry().right(), help->geometry().left());
        // The status text may shrink, but it keeps at least 40 pixels.
        EXPECT_GE(info->width(), 40);
        EXPECT_EQ(info->text(), infoText);
    }
    save(viewer_.get(), "viewer-freshness-words");
    // No game: the status text has its whole place again.
    viewer_->showHealth({});
    EXPECT_TRUE(words->isHidden());
    EXPECT_TRUE(dot->isHidden());
    // The status text returns to the full place it has at this window size.
    EXPECT_EQ(info->geometry(), QRect(4, 3, 216, 15));
}

}  // namespace
}  // namespace kelvo
