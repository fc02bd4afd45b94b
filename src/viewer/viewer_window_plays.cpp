/*
 * Builds and fills the play-by-play and scoring pages, and wires up the player lists. The
 * play-by-play page has a row of period buttons held in periodButtons_, of which only the first is
 * visible at first. Selecting a period recomposes the buttons and plays from the shown model and
 * redraws the page. Both pages scroll their long lists so the newest lines show. A double-click,
 * or Enter on a selected line, in a player list emits playerRequested with the list's team and the
 * line's text.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "viewer/line_delegate.h"
#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

const QColor kNavy(0, 0, 128);

// Read at index k for each k below periodButtons_.size(), so there must be at least as many names
// as buttons.
constexpr std::array<const char*, 7> kPeriodButtonNames = {"btn1st", "btn2nd", "btn3rd", "btn4th",
                                                           "btn5th", "btn6th", "btn7th"};

}  // namespace

void ViewerWindow::createPlaysPage() {
    QWidget* panel = addPage("tbPlays", QStringLiteral("&Play-by-play"), "pnlPlays");
    QLabel* heading = addLabel(panel, "lblPlays", {5, 6, 0, 0}, fixedFont(19));
    setColors(heading, colors_.pageBack, kNavy);
    for (std::size_t k = 0; k < periodButtons_.size(); ++k) {
        // Buttons sit 48 pixels apart from x 192, so the seventh starts at 192 + 6 × 48 = 480.
        QPushButton* made = addButton(panel, kPeriodButtonNames[k], QString(),
                                      {192 + 48 * static_cast<int>(k), 7, 42, 18}, 11);
        made->setVisible(k == 0);
        periodButtons_[k] = made;
    }
    setPeriodButtonCaptions();
    addList(panel, "lbPlays", {8, 32, 609, 289}, new LineDelegate(colors_, LineMarkers::Plays, 14),
            nullptr);
}

void ViewerWindow::createScoringPage() {
    QWidget* outer = addPage("tbScorePen", QStringLiteral("Sc&ores/Cautions"), "pnlRuns");
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(outer);
    panel->setObjectName(QStringLiteral("pnlScoring"));
    // The inner panel is recorded in panels_ under its object name.
    panels_["pnlScoring"] = panel;
    layout->addWidget(panel);
    const QFont font = fixedFont(11);
    QLabel* heading = addLabel(panel, "lblScoringSummary", {5, 2, 612, 14}, font,
                               QStringLiteral(" Scoring summary"));
    setColors(heading, Qt::black, Qt::white);
    addList(panel, "lbScoringSummary", {8, 16, 609, 163},
            new LineDelegate(colors_, LineMarkers::Scoring, 12), heading);
    heading = addLabel(panel, "lblCautions", {69, 202, 480, 14}, font,
                       QStringLiteral(" Cautions/ejections"));
    addList(panel, "lbCautions", {72, 216, 478, 84},
            new LineDelegate(colors_, LineMarkers::None, 12), heading);
}

void ViewerWindow::setPeriodButtonCaptions() {
    for (std::size_t k = 0; k < periodButtons_.size(); ++k)
        periodButtons_[k]->setText(QString::fromLatin1(kPeriodButtonCaptions[k]));
}

void ViewerWindow::selectPeriod(int period) {
    selectedPeriod_ = period;
    // The stored period is used whenever the buttons are composed again, here and in showGame.
    updatePeriodButtons();
}

void ViewerWindow::updatePeriodButtons() {
    showPlaysPage(kelvo::composePeriodButtons(shownModel(), selectedPeriod_));
}

void ViewerWindow::showPlaysPage(const PlaysPageTexts& page) {
    for (std::size_t k = 0; k < periodButtons_.size(); ++k) {
        // The page's per-button arrays are read for every button, so they must be at least as long
        // as periodButtons_.
        periodButtons_[k]->setVisible(page.periodButtonVisible[k]);
        periodButtons_[k]->setText(QString::fromStdString(page.periodButtonCaptions[k]));
    }
    setLabelText(label("lblPlays"), labelText(page.playsHeading));
    QListView* plays = list("lbPlays");
    setListLines(plays, page.plays);
    scrollToLast(plays, 19);
}

void ViewerWindow::showScoringPage(const ScoringPageTexts& page) {
    setLabelText(label("lblScoringSummary"), labelText(page.scoringHeading));
    QListView* scoring = list("lbScoringSummary");
    setListLines(scoring, page.scoring);
    scrollToLast(scoring, 13);
    setLabelText(label("lblCautions"), labelText(page.cautionsHeading));
    setListLines(list("lbCautions"), page.cautions);
}

// Sets the scroll bar to rowCount - n, or to 0 when there are fewer than n rows. E.g. 30 plays
// with n 19 give a value of 11.
void ViewerWindow::scrollToLast(QListView* list, int n) {
    const int count = list->model()->rowCount();
    // Lay the lines out now: the list may be on a page that is not showing.
    list->doItemsLayout();
    list->verticalScrollBar()->setValue(count < n ? 0 : count - n);
}

namespace {

struct PlayerListName {
    const char* name;
    int team;
};

// The lists whose lines name players, each with the team it belongs to. connectPlayerLists looks
// each one up by name.
constexpr std::array<PlayerListName, 6> kPlayerLists{{
    {"lbVroster", kVisitor},
    {"lbHroster", kHome},
    {"lbStatsVstats", kVisitor},
    {"lbStatsHstats", kHome},
    {"lbStatsVgoalie", kVisitor},
    {"lbStatsHgoalie", kHome},
}};

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

void ViewerWindow::connectPlayerLists() {
    for (const PlayerListName& entry : kPlayerLists) {
        QListView* shown = list(entry.name);
        // Recorded in playerLists_ so that playerListKeyPressed can match a watched object to its
        // team.
        playerLists_.push_back({shown, entry.team});
        connect(shown, &QListView::doubleClicked, this,
                [this, shown, team = entry.team] { onPlayerListActivated(shown, team); });
    }
}

// Returns true only after reporting a Return or Enter key on a player list. Any other key on a
// player list, and any other object, returns false to the caller.
bool ViewerWindow::playerListKeyPressed(QObject* watched, const QKeyEvent* event) {
    for (const PlayerList& entry : playerLists_) {
        if (watched != entry.list) continue;
        if (!isEnter(event)) return false;
        onPlayerListActivated(entry.list, entry.team);
        return true;
    }
    return false;
}

void ViewerWindow::onPlayerListActivated(QListView* list, int team) {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    // Only the first selected index is used; with nothing selected, nothing is emitted.
    if (selected.isEmpty()) return;
    // The line's display text is sent as Latin-1, so characters outside Latin-1 become question
    // marks.
    emit playerRequested(team, selected.front().data().toString().toLatin1().toStdString());
}

}  // namespace kelvo
