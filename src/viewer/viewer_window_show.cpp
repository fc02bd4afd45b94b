#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

void ViewerWindow::showTexts(const ViewerTexts& texts) {
    showTexts(texts, texts.plays);
}

void ViewerWindow::showTexts(const ViewerTexts& texts, const PlaysPageTexts& plays) {
    // Paint once, when every page holds the new composition.
    setUpdatesEnabled(false);
    showBoard(texts.board);
    showGeneralPage(texts.general);
    showScoringPage(texts.scoring);
    showTeamPage(texts.team);
    showStatsPage(texts.stats[kVisitor], kVisitor);
    showStatsPage(texts.stats[kHome], kHome);
    showPlaysPage(plays);
    showSummaryPage(texts.summary);
    setUpdatesEnabled(true);
    emit pagesComposed();
}

void ViewerWindow::showGame(SnapshotPtr game) {
    shown_ = std::move(game);
    showTexts(shown_->texts, kelvo::composePeriodButtons(shown_->model, selectedPeriod_));
    for (const Moment& moment : shown_->moments)
        if (moment.type == MomentType::Goal) flashGoal(moment.team);
}

// Before the first complete load the period buttons compose from a game with nothing in it.
const GameModel& ViewerWindow::shownModel() const {
    return modelOf(shown_);
}

void ViewerWindow::prepareForGame() {
    // The band's design texts are no game: until a first one is shown the band stays empty.
    if (!shown_) clearBand();
    // A goal of the game left behind is no news for the one opened.
    endGoalFlash();
    setPeriodButtonCaptions();
    // The Summary page is the box score's own page.
    pageControl_->setCurrentWidget(summaryText_->parentWidget());
}

void ViewerWindow::showStatus(const QString& text) {
    setLabelText(label("lblInfo"), text);
}

}  // namespace kelvo
