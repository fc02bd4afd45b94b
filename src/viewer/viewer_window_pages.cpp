/*
 * Builds the General, Summary, Team and per-team Stats pages of the viewer's tab control, and
 * fills them from composed page texts. The create methods place labels and line lists at fixed
 * pixel rectangles, each list with its own LineDelegate and heading label. The show methods look
 * the same widgets up again by object name and hand them to showBlocks in a fixed order. That
 * order must match the order of the blocks composed for the page, since blocks and widgets are
 * paired by position. The Summary page is instead a read-only text view that keeps its scroll
 * position across updates.
 */
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <span>

#include "pages/page_blocks.h"
#include "viewer/line_delegate.h"
#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

// Line height in pixels given to the LineDelegate of every list on these pages.
constexpr int kListLineHeight = 12;
// The general page's free texts, above its two rosters.
constexpr std::size_t kGeneralTexts = 4;

// Where one block of a page is shown: its label, and the list under it when it has one.
struct BlockWidgets {
    QLabel* label = nullptr;
    QListView* list = nullptr;
};

// Pairs block i with widget i and stops at the shorter of the two, so extra blocks or widgets are
// ignored. Every block's label is dereferenced, so each must be set. A block's lines are read only
// when its widget has a list, and must then be set too.
void showBlocks(const PageBlocks& blocks, std::span<const BlockWidgets> widgets) {
    for (std::size_t i = 0; i < blocks.size() && i < widgets.size(); ++i) {
        setLabelText(widgets[i].label, labelText(*blocks[i].label));
        if (widgets[i].list != nullptr) setListLines(widgets[i].list, *blocks[i].lines);
    }
}

}  // namespace

void ViewerWindow::createGeneralPage() {
    QWidget* panel = addPage("tbSummary", QStringLiteral("&General info"), "pnlSummary");
    const QFont font = fixedFont(11);
    int y = 2;
    for (const char* name :
         {"lblSummaryTeams", "lblSummaryGeneral", "lblSummaryOfficials", "lblSummaryNotes"}) {
        QLabel* made = addLabel(panel, name, {8, y, 0, 0}, font);
        // Each label's bottom, as addLabel leaves it, puts the next label 5 pixels lower. E.g. a
        // label at y 2 that is 14 pixels high ends on row 15, so the next starts at 21.
        y = made->geometry().bottom() + 1 + 5;
    }
    QLabel* home = addLabel(panel, "lblSummaryHroster", {21, 160, 284, 14}, font);
    // Each list gets a delegate of its own, built with the window's colours and no line markers.
    auto* delegate = new LineDelegate(colors_, LineMarkers::None, kListLineHeight);
    addList(panel, "lbHroster", {24, 174, 281, 147}, delegate, home)
        ->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QLabel* visitor = addLabel(panel, "lblSummaryVroster", {325, 160, 284, 14}, font);
    delegate = new LineDelegate(colors_, LineMarkers::None, kListLineHeight);
    addList(panel, "lbVroster", {328, 174, 281, 147}, delegate, visitor)
        ->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void ViewerWindow::createSummaryPage() {
    // Built here with a margin-free layout so the text view fills the whole tab. summaryText_ is
    // kept for showSummaryPage and prepareForGame.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbStats"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    summaryText_ = new QPlainTextEdit(page);
    summaryText_->setObjectName(QStringLiteral("memoStatsSummary"));
    summaryText_->setReadOnly(true);
    summaryText_->setFont(fixedFont(11));
    summaryText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    summaryText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(summaryText_);
    pageControl_->addTab(page, QStringLiteral("&Summary"));
}

void ViewerWindow::createTeamPage() {
    QWidget* panel = addPage("tbTeam", QStringLiteral("&Team stats"), "pnlTeam");
    const QFont arial = arialLabelFont(12, true);
    // Created in this order so that the value columns lie over the edges of the names column.
    const char* names[] = {"lblTeamH", "lblTeamFields", "lblTeamV", "lblTeamHstats",
                           "lblTeamVstats"};
    // Paired by index with names, and the loop below takes exactly five of each. The fields
    // rectangle spans x 200 to 384 and so overlaps both value columns, at 88 to 231 and 357 to
    // 504.
    const QRect rects[] = {{88, 8, 144, 16},
                           {200, 24, 185, 80},
                           {357, 8, 148, 16},
                           {88, 24, 144, 80},
                           {357, 24, 148, 80}};
    for (int i = 0; i < 5; ++i)
        addLabel(panel, names[i], rects[i], arial)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The fields column takes its background from the window palette's button colour.
    setColors(label("lblTeamFields"), palette().color(QPalette::Button), Qt::black);
    const char* tables[][2] = {{"lblTeamGoals", "lbTeamGoals"},
                               {"lblTeamShots", "lbTeamShots"},
                               {"lblTeamSvs", "lbTeamSvs"},
                               {"lblTeamCks", "lbTeamCks"}};
    // Each table is a 14-pixel heading over a 28-pixel list, with tables 52 pixels apart. The
    // headings fall at y 120, 172, 224 and 276.
    int y = 120;
    for (const auto& table : tables) {
        QLabel* heading = addLabel(panel, table[0], {62, y, 486, 14}, fixedFont(11));
        setColors(heading, QColor(128, 128, 128), Qt::white);
        auto* delegate = new LineDelegate(colors_, LineMarkers::None, kListLineHeight);
        setColors(addList(panel, table[1], {67, y + 14, 482, 28}, delegate, heading), Qt::white,
                  Qt::black);
        y += 52;
    }
}

void ViewerWindow::createStatsPage(int team) {
    // Any team other than kHome builds the visitor page.
    const bool home = team == kHome;
    QWidget* panel = home ? addPage("tbHstats", QStringLiteral("&Home stats"), "pnlHstats")
                          : addPage("tbVstats", QStringLiteral("&Visitor stats"), "pnlVstats");
    const QFont font = fixedFont(11);
    const int listX = home ? 7 : 8;
    QLabel* name = addLabel(panel, home ? "lblStatsHteam" : "lblStatsVteam",
                            {8, 2, home ? 609 : 601, 14}, font);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* heading =
        addLabel(panel, home ? "lblStatsHstats" : "lblStatsVstats", {3, 16, 612, 14}, font);
    addList(panel, home ? "lbStatsHstats" : "lbStatsVstats", {listX, 30, 609, 252},
            new LineDelegate(colors_, LineMarkers::None, kListLineHeight), heading);
    heading =
        addLabel(panel, home ? "lblStatsHgoalie" : "lblStatsVgoalie", {3, 284, 612, 14}, font);
    addList(panel, home ? "lbStatsHgoalie" : "lbStatsVgoalie", {7, 298, 609, 26},
            new LineDelegate(colors_, LineMarkers::None, kListLineHeight), heading);
}

void ViewerWindow::showGeneralPage(const GeneralPageTexts& page) {
    const BlockWidgets widgets[] = {
        {label("lblSummaryTeams")},
        {label("lblSummaryGeneral")},
        {label("lblSummaryOfficials")},
        {label("lblSummaryNotes")},
        {label("lblSummaryHroster"), list("lbHroster")},
        {label("lblSummaryVroster"), list("lbVroster")},
    };
    // The texts are set before the restacking below, which reads each label's bottom edge.
    showBlocks(generalBlocks(page), widgets);
    // Each text stands 5 pixels below the one before it, however many lines that one has.
    for (std::size_t i = 1; i < kGeneralTexts; ++i) {
        QLabel* shown = widgets[i].label;
        // Only the four free texts move; the two rosters keep their fixed places.
        shown->move(shown->x(), widgets[i - 1].label->geometry().bottom() + 1 + 5);
    }
}

void ViewerWindow::showSummaryPage(const SummaryPageTexts& page) {
    QString text;
    for (const std::string& line : page.lines) {
        // Lines are joined with a newline between them, with none after the last line.
        if (!text.isEmpty()) text += u'\n';
        text += toQt(line);
    }
    // A live game recomposes every second: keep the reader where they were in the box score.
    const int position = summaryText_->verticalScrollBar()->value();
    summaryText_->setPlainText(text);
    // The scroll position is restored after setPlainText has reset the view. A position past the
    // new maximum is clamped by the scroll bar.
    summaryText_->verticalScrollBar()->setValue(position);
}

void ViewerWindow::showTeamPage(const TeamPageTexts& page) {
    const BlockWidgets widgets[] = {
        {label("lblTeamH")},
        {label("lblTeamHstats")},
        {label("lblTeamFields")},
        {label("lblTeamV")},
        {label("lblTeamVstats")},
        {label("lblTeamGoals"), list("lbTeamGoals")},
        {label("lblTeamShots"), list("lbTeamShots")},
        {label("lblTeamSvs"), list("lbTeamSvs")},
        {label("lblTeamCks"), list("lbTeamCks")},
    };
    // Paired by position with the blocks of teamBlocks, so this list follows their order, not the
    // order the widgets were created in.
    showBlocks(teamBlocks(page), widgets);
}

// team picks which page's widgets are filled; anything but kHome fills the visitor page.
void ViewerWindow::showStatsPage(const StatsPageTexts& page, int team) {
    const bool home = team == kHome;
    const BlockWidgets widgets[] = {
        {label(home ? "lblStatsHteam" : "lblStatsVteam")},
        {label(home ? "lblStatsHstats" : "lblStatsVstats"),
         list(home ? "lbStatsHstats" : "lbStatsVstats")},
        {label(home ? "lblStatsHgoalie" : "lblStatsVgoalie"),
         list(home ? "lbStatsHgoalie" : "lbStatsVgoalie")},
    };
    showBlocks(statsBlocks(page), widgets);
}

}  // namespace kelvo
