/*
 * Checks how the viewer's lists draw and scroll by grabbing the pixels of single lines. Tests
 * build a game with freshModel and addPlay and show it with showModel. They then compare the
 * background sampled near a line's right edge, and look for the text colour anywhere in the line.
 * Play lines take their colours from their team and highlight flag, while scoring lines take them
 * only from a team marker. Period buttons and the scroll position at opening are covered as well.
 */
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>

#include "viewer_fixture.h"

namespace kelvo::viewertest {
namespace {

// Fixed colours that do not come from DisplayColors: goal lines draw black on yellow, and the 'c'
// line draws grey text on white.
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

class ViewerListsTest : public ViewerTest {
protected:
    // The pixels of one line of a list, as drawn.
    QImage drawnLine(QListView* shown, int row) {
        // The window must be shown for grab to draw the line as it appears on screen.
        viewer->show();
        const QRect rect = shown->visualRect(shown->model()->index(row, 0));
        return shown->viewport()->grab(rect).toImage();
    }

    // Only an exact match counts, so at least one pixel must carry the colour unblended.
    static bool holdsColor(const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) return true;
        return false;
    }

    // Sampled three pixels in from the right and one down, past where these short texts end.
    static QColor backgroundOf(const QImage& line) { return line.pixelColor(line.width() - 3, 1); }
};

TEST_F(ViewerListsTest, PlayLinesTakeTheColoursOfTheirMarker) {
    GameModel& game = freshModel();
    game.statusPeriod = 1;
    addPlay(1, 'p', kVisitor, "10:00 Shot by RVB Kell, Ada, wide.");
    addPlay(1, 'p', kHome, "11:00 Foul on HOL Jo Pike.");
    addPlay(1, 'p', kVisitor, "12:00 GOAL by RVB Kell, Ada.", true);
    addPlay(1, 'c', kVisitor, "Hollin Larks 0, Riverbend Otters 1");
    // An empty text with the home marker, used below to show that the marker itself is not drawn.
    addPlay(1, 'p', kHome, "");
    showModel("game.xml");
    const DisplayColors& c = viewer->colors();
    struct Case {
        int row;
        QColor back;
        QColor text;
    } cases[] = {
        {0, c.visitorBack, c.visitorText},
        {1, c.homeBack, c.homeText},
        {2, kYellow, Qt::black},
        {3, Qt::white, kGrey},
    };
    QListView* plays = list("lbPlays");
    ASSERT_EQ(listLines(plays).size(), 5);
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.row);
        const QImage line = drawnLine(plays, shown.row);
        EXPECT_EQ(backgroundOf(line), shown.back);
        EXPECT_TRUE(holdsColor(line, shown.text));
    }
    // The marker is never drawn: a line holding only its marker shows nothing but its colour.
    const QImage markerOnly = drawnLine(plays, 4);
    EXPECT_FALSE(holdsColor(markerOnly, c.homeText));
}

TEST_F(ViewerListsTest, AGoalLineStaysBlackOnYellowWhenSelected) {
    freshModel().statusPeriod = 1;
    addPlay(1, 'p', kHome, "41:07 GOAL by HOL Hanne Duval.", true);
    addPlay(1, 'p', kHome, "42:30 Foul on RVB Falk, Jora.");
    showModel("game.xml");
    QListView* plays = list("lbPlays");
    // Selecting the goal line must not swap its yellow and black for the selection colours.
    plays->setCurrentIndex(plays->model()->index(0, 0));
    const QImage goal = drawnLine(plays, 0);
    EXPECT_EQ(backgroundOf(goal), kYellow);
    EXPECT_TRUE(holdsColor(goal, Qt::black));
}

TEST_F(ViewerListsTest, ScoringLinesKnowOnlyTheTeamMarkers) {
    QListView* scoring = list("lbScoringSummary");
    // The lines are set directly: "V" marks the visitor, a leading "s" is not a marker in this
    // list, and the third line carries no marker.
    setListLines(scoring, {"V 1. 1st 10:00 RVB-Kell, Ada", "s not a goal marker here",
                           "                Header at the near post"});
    const DisplayColors& c = viewer->colors();
    EXPECT_EQ(backgroundOf(drawnLine(scoring, 0)), c.visitorBack);
    EXPECT_EQ(backgroundOf(drawnLine(scoring, 1)), c.pageBack);
    EXPECT_EQ(backgroundOf(drawnLine(scoring, 2)), c.pageBack);
    // An unmarked line takes the selection colours; a marked one keeps its own.
    for (int row : {0, 2}) {
        // Each row becomes current in turn; the unmarked one then draws in the palette's highlight
        // colour.
        scoring->setCurrentIndex(scoring->model()->index(row, 0));
        const QColor expected =
            row == 0 ? c.visitorBack : scoring->palette().color(QPalette::Highlight);
        EXPECT_EQ(backgroundOf(drawnLine(scoring, row)), expected) << row;
    }
}

TEST_F(ViewerListsTest, PeriodButtonsFollowTheCurrentPeriod) {
    GameModel& game = freshModel();
    game.statusPeriod = 3;
    addPlay(3, 'p', kHome, "95:00 Shot by HOL Ann Lee.");
    addPlay(6, 'p', kVisitor, "131:00 Shot by RVB Kell, Ada.");
    showModel("game.xml");
    const char* names[] = {"btn1st", "btn2nd", "btn3rd", "btn4th", "btn5th", "btn6th", "btn7th"};
    const char* captions[] = {"1st", "2nd", "OT", "OT2", "OT3", "OT4", "OT5"};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(button(names[k])->text(), captions[k]);
        // With status period 3 only the first three buttons show, and the third is captioned OT.
        EXPECT_EQ(!button(names[k])->isHidden(), k < 3);
    }
    button("btn3rd")->click();
    EXPECT_EQ(viewer->selectedPeriod(), 3);
    EXPECT_EQ(label("lblPlays")->text(), " OT Period ");
    EXPECT_EQ(listLines(list("lbPlays")), QStringList{"H 95:00 Shot by HOL Ann Lee."});
    // The sixth button shows period 6 even while it is hidden.
    button("btn6th")->click();
    EXPECT_EQ(label("lblPlays")->text(), " OT4 Period ");
    // Period 6 holds the one play added to it.
    EXPECT_EQ(listLines(list("lbPlays")).size(), 1);
}

TEST_F(ViewerListsTest, ListsOpenScrolledToTheirLastLines) {
    GameModel& game = freshModel();
    game.statusPeriod = 2;
    for (int i = 0; i < 20; ++i) {
        ScoreEntry* goal = game.scores.add();
        // Twenty goals that alternate between the teams, all in period 2.
        goal->vh = i % 2;
        goal->prd = 2;
        goal->scorerUni = "9";
    }
    for (int i = 0; i < 30; ++i) addPlay(1, 'p', kHome, "50:00 Shot by HOL Ann Lee.");
    showModel("game.xml");
    // The scoring list holds 13 whole lines, so goals 8 to 20 are in view; the plays list holds
    // 20 whole lines, so it stops at the end a line before the last 19 would be on top.
    struct Case {
        const char* list;
        int topRow;
    } cases[] = {{"lbScoringSummary", 20 - 13}, {"lbPlays", 30 - 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QListView* shown = list(c.list);
        // The scroll value equals the index of the top row, so the list scrolls by whole lines.
        EXPECT_EQ(shown->verticalScrollBar()->value(), c.topRow);
        viewer->show();
        EXPECT_EQ(shown->indexAt(QPoint(5, 1)).row(), c.topRow);
    }
    // Fewer lines than the count: the first line stays on top.
    ViewerWindow::scrollToLast(list("lbCautions"), 13);
    EXPECT_EQ(list("lbCautions")->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace kelvo::viewertest
