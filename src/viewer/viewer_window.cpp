/*
 * Builds the game viewer window and handles its window-wide input. The constructor creates the
 * score band, seven tab pages and the bottom bar in one zero-margin vertical layout, wires the
 * buttons, applies the colour scheme and then creates the colours dialog. Controls are registered
 * by name in maps, so connectSignals and the lookup helpers must run after createControls has
 * filled them. An application-wide event filter previews key presses for the window's controls,
 * records which top-level window was activated last, and lets a click on the paused notice toggle
 * pause.
 */
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "viewer/colors_dialog.h"
#include "viewer/line_delegate.h"
#include "viewer/message.h"
#include "viewer/save_dialog.h"
#include "viewer/viewer_widgets.h"
#include "viewer/window_printing.h"

namespace kelvo {

namespace {

// One bottom-bar button: object name, caption, left edge and width in pixels, and font size;
// createBottomBar gives every one y 2 and height 18.
struct BottomButton {
    const char* name;
    const char* caption;
    int x;
    int width;
    int fontSize;
};

// Left to right, which is also the focus order.
constexpr std::array<BottomButton, 8> kBottomButtons{{
    {"btnHelp", "Help", 226, 50, 11},
    {"btnPlus", "+", 282, 24, 13},
    {"btnMinus", "-", 312, 24, 13},
    {"btnCopy", "Copy", 342, 50, 11},
    {"btnPrint", "Print", 400, 50, 11},
    {"btnUpdate", "Update", 459, 50, 11},
    {"btnColors", "Colors", 517, 50, 11},
    {"btnPause", "Pause", 576, 50, 11},
}};

// The window's starting size, set by createControls once every control is placed.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;
constexpr int kBandHeight = 77;
// Fixed height of the bottom bar; the label and button rectangles in it fit within these 21
// pixels.
constexpr int kBottomBarHeight = 21;

}  // namespace

// The colours dialog is built after applyColors, so the first scheme is applied without it.
ViewerWindow::ViewerWindow(SettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("formViewer"));
    setWindowTitle(QStringLiteral("Game viewer"));
    setBackground(this, Qt::white);
    createControls();
    connectSignals();
    applyColors();
    colorsWindow_ = new ColorsDialog(colors_, settings_, this);
    connect(colorsWindow_, &ColorsDialog::colorsSaved, this, &ViewerWindow::storedColorsChanged);
    // Installed on the application rather than on this window, so it sees key presses of child
    // controls and activations of other top-level windows.
    qApp->installEventFilter(this);
}

ViewerWindow::~ViewerWindow() = default;

// Pages are added in the order of formKeyPress's letters "GSTHVPO": the letter's index is the tab
// index, so reordering these calls changes the keys.
void ViewerWindow::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createBand();
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
    pageControl_->tabBar()->setFont(sansFont(11));
    createGeneralPage();
    createSummaryPage();
    createTeamPage();
    createStatsPage(kHome);
    createStatsPage(kVisitor);
    createPlaysPage();
    createScoringPage();
    createBottomBar();
    layout->addWidget(scoreBand_);
    layout->addWidget(pageControl_, 1);
    layout->addWidget(bottomBar_);
    resize(kDesignWidth, kDesignHeight);
}

// Returns the panel inside the tab page, not the page itself; the panel fills its background so
// the scheme colour shows. A repeated panelName replaces the earlier map entry.
QWidget* ViewerWindow::addPage(const char* pageName, const QString& caption,
                               const char* panelName) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(page);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setAutoFillBackground(true);
    layout->addWidget(panel);
    pageControl_->addTab(page, caption);
    panels_[panelName] = panel;
    return panel;
}

// The label joins both the zoom list and the name map; a repeated name replaces only the map
// entry, while both labels stay zoomed.
QLabel* ViewerWindow::addLabel(QWidget* parent, const char* name, QRect rect, const QFont& font,
                               const QString& text) {
    QLabel* made = makeLabel(parent, name, rect, font, text);
    zoomedLabels_.push_back(made);
    labels_[name] = made;
    return made;
}

// The heading is kept with the list for zooming; with a null heading the list's top is scaled
// instead.
QListView* ViewerWindow::addList(QWidget* parent, const char* name, QRect rect,
                                 LineDelegate* delegate, QLabel* heading) {
    QListView* made = makeList(parent, name, rect, delegate);
    zoomedLists_.push_back({made, heading});
    lists_[name] = made;
    return made;
}

// Buttons are not added to any zoom list, so they keep their size at every zoom step. Auto-default
// is off, so Enter in the dialog does not press a button.
QPushButton* ViewerWindow::addButton(QWidget* parent, const char* name, const QString& caption,
                                     QRect rect, int fontSize) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(rect);
    made->setFont(sansFont(fontSize));
    made->setAutoDefault(false);
    buttons_[name] = made;
    return made;
}

void ViewerWindow::createBottomBar() {
    bottomBar_ = new QWidget(this);
    bottomBar_->setObjectName(QStringLiteral("pnlBot"));
    bottomBar_->setFixedHeight(kBottomBarHeight);
    // The bar takes the palette's button colour, so it blends with the buttons rather than
    // following the colour scheme.
    setBackground(bottomBar_, palette().color(QPalette::Button));
    // Neither is zoomed: the bottom bar keeps its size.
    labels_["lblInfo"] =
        makeLabel(bottomBar_, "lblInfo", kInfoRect, sansFont(11), QStringLiteral("No data"));
    // The freshness dot and its words stay hidden until a health state is shown; the words get
    // their rectangle later.
    labels_["lblFreshness"] = makeLabel(bottomBar_, "lblFreshness", {629, 5, 9, 9}, sansFont(11));
    label("lblFreshness")->hide();
    labels_["lblFreshnessWords"] = makeLabel(bottomBar_, "lblFreshnessWords", {}, sansFont(11));
    label("lblFreshnessWords")->hide();
    // Buttons are created in table order, which gives the Tab focus order left to right.
    for (const BottomButton& entry : kBottomButtons)
        addButton(bottomBar_, entry.name, QString::fromLatin1(entry.caption),
                  {entry.x, 2, entry.width, 18}, entry.fontSize);
}

// Needs the buttons and period buttons made by createControls; button() throws for any name that
// was not registered.
void ViewerWindow::connectSignals() {
    connect(button("btnPlus"), &QPushButton::clicked, this, &ViewerWindow::zoomIn);
    connect(button("btnMinus"), &QPushButton::clicked, this, &ViewerWindow::zoomOut);
    connect(button("btnCopy"), &QPushButton::clicked, this, &ViewerWindow::copyWindow);
    createCopyMenu();
    connect(button("btnPrint"), &QPushButton::clicked, this, &ViewerWindow::printWindow);
    connect(button("btnColors"), &QPushButton::clicked, this, &ViewerWindow::chooseColors);
    connect(button("btnPause"), &QPushButton::clicked, this, &ViewerWindow::pauseToggled);
    connect(button("btnUpdate"), &QPushButton::clicked, this, &ViewerWindow::updateRequested);
    connect(button("btnHelp"), &QPushButton::clicked, this, &ViewerWindow::helpRequested);
    // Button index k - 1 selects period k, so the first button selects period 1.
    for (int k = 1; k <= 7; ++k)
        connect(periodButtons_[static_cast<std::size_t>(k - 1)], &QPushButton::clicked, this,
                [this, k] { selectPeriod(k); });
    connectPlayerLists();
}

// colorsWindow_ exists once the constructor has run, so this may be called at any time afterwards.
void ViewerWindow::setViewOnly(bool viewOnly) {
    viewOnly_ = viewOnly;
    colorsWindow_->setViewOnly(viewOnly);
}

bool ViewerWindow::event(QEvent* event) {
    // Coming back from the colours window is no activation: colours chosen there but not stored
    // (view-only) stay in effect.
    if (event->type() == QEvent::WindowActivate && !std::exchange(backFromColors_, false))
        onActivated();
    return QDialog::event(event);
}

void ViewerWindow::noteOtherWindowActivated(QObject* watched) {
    // Each activation of another top-level window sets the flag: true for the colours window,
    // false for any other. Example: colours window, then this window means onActivated is skipped;
    // colours window, another window, then this window means it runs.
    if (watched != this && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        backFromColors_ = watched == colorsWindow_;
}

// Returns false for every event except a key that playerListKeyPressed consumes, so events still
// reach their targets.
bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == scoreBand_) placePausedNotice();
    if (event->type() == QEvent::WindowActivate) noteOtherWindowActivated(watched);
    // The notice click toggles pause only while paused and only with the left button.
    if (event->type() == QEvent::MouseButtonRelease && paused_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched == label("lblPaused"))
        emit pauseToggled();
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    // Keys typed in other windows, such as the colours dialog, are left alone.
    if (target != this && !isAncestorOf(target)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Key preview: the window sees each typed character before the focused control, which still
    // gets it afterwards. A key travels up the parents when a control ignores it: act once.
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, only the key event sent to the window itself counts.
    if (focus ? target == focus : target == this) formKeyPress(key->text());
    return playerListKeyPressed(watched, key);
}

void ViewerWindow::formKeyPress(const QString& typed) {
    // Keys with no text or several characters are ignored; upper-casing makes "h" and "H" alike.
    if (typed.size() != 1) return;
    const QChar key = typed.front().toUpper();
    // "=" counts as "+" since both share one key unshifted.
    if (key == u'+' || key == u'=') {
        zoom(+1);
    } else if (key == u'-') {
        zoom(-1);
    } else {
        static const QString kPageKeys = QStringLiteral("GSTHVPO");
        // Example: "V" is at index 4, the fifth tab, the visitor's stats page; any letter not in
        // the list does nothing.
        const qsizetype page = kPageKeys.indexOf(key);
        if (page >= 0) pageControl_->setCurrentIndex(static_cast<int>(page));
    }
}

// The window stays open on Escape; only its frame's close box closes it.
void ViewerWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handling rejects the dialog on Escape; accepting the event here keeps it from
    // reaching that.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ViewerWindow::copyWindow() {
    // Grabs the whole window, band and bottom bar included, not only the current page.
    QApplication::clipboard()->setImage(grab().toImage());
    showMessage(this, QStringLiteral("Window copied to the clipboard."));
}

void ViewerWindow::printWindow() {
    // With no game shown yet, the PDF path is suggested from an empty source path.
    printToDefaultPrinter(*this, QStringLiteral("Printing to the default printer."),
                          suggestedPdfPath(shown_ ? shown_->sourcePath : std::string()));
}

bool ViewerWindow::printWindowImage(QPrinter& printer) {
    // Qualified with kelvo:: because the unqualified name would find this member and recurse.
    return kelvo::printWindowImage(*this, printer);
}

void ViewerWindow::chooseColors() {
    // In view-only mode the notice appears once per window, at the first Colors press.
    if (viewOnly_ && !colorsNoticeShown_) {
        showMessage(this, QStringLiteral("Colors will be changed for your computer screen only -- "
                                         "view-only mode is currently set."));
        colorsNoticeShown_ = true;
    }
    colorsWindow_->showColorsWindow();
    // Reapplied once showColorsWindow returns, so the pages show whatever colours colors_ now
    // holds.
    applyColors();
}

// at() throws std::out_of_range for an unregistered name instead of returning null.
QLabel* ViewerWindow::label(const char* name) const {
    return labels_.at(name);
}

QListView* ViewerWindow::list(const char* name) const {
    return lists_.at(name);
}

QPushButton* ViewerWindow::button(const char* name) const {
    return buttons_.at(name);
}

}  // namespace kelvo
