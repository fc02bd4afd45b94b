/*
 * A non-modal window showing one player's figures and plays for the game the viewer currently
 * shows. Lookups go through the compose functions, which read the shown snapshot's model, the
 * season and career readers and state_. showResult then either reports a message or fills the two
 * read-only texts and brings the window forward. showGame stores each new snapshot but refreshes
 * only while the window is visible. zoom rescales the window and every control step by step.
 */
#include "viewer/player_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "game/game_model.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"
#include "viewer/message.h"
#include "viewer/save_dialog.h"
#include "viewer/viewer_widgets.h"
#include "viewer/window_printing.h"

namespace kelvo {

namespace {

// Shared by printWindow and printAndReport so both report the same text.
const QString kPrintedMessage = QStringLiteral("Printing screen to the default printer.");

// The window size, in pixels, that the control rectangles in createControls are laid out for.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect rect,
                        bool bold = false) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setFont(sansFont(11, bold));
    return button;
}

QPlainTextEdit* makeMemo(QWidget* parent, const char* name, QRect rect, const QFont& font) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(rect);
    memo->setFont(font);
    memo->setReadOnly(true);
    // Read-only but selectable, so copyWindow can copy just a selection.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

QFont arialFont(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QString joinLines(const TextLines& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) texts << toQt(line);
    // One list entry per line of the plain text.
    return texts.join(u'\n');
}

}  // namespace

PlayerWindow::PlayerWindow(const SeasonReader& season, const CareerReader& career, QWidget* parent)
    : QWidget(parent, Qt::Window), season_(season), career_(career) {
    setObjectName(QStringLiteral("formPlayer"));
    setWindowTitle(QStringLiteral("Player stats"));
    createControls();
    connectSignals();
    // The size is set before centring because the offset is taken from rect(), which depends on
    // it.
    resize(kDesignWidth, kDesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PlayerWindow::createControls() {
    // Created in focus order: Done first.
    doneButton_ = makeButton(this, "btnDone", "Done", {526, 3, 97, 20}, true);
    printButton_ = makeButton(this, "btnPrint", "Print", {8, 8, 41, 20});
    gameStatsHeading_ = makeLabel(this, "lblGameStats", {56, 11, 0, 0}, sansFont(11, true));
    statsText_ = makeMemo(this, "memoStats", {8, 34, 617, 151}, fixedFont(11));
    // The stats box neither wraps nor scrolls sideways, so its wide lines are clipped; the plays
    // box keeps a horizontal bar.
    statsText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    statsText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copyButton_ = makeButton(this, "btnCopy", "Copy", {8, 196, 41, 20});
    playsHeading_ = makeLabel(this, "lblPlays", {56, 199, 0, 0}, sansFont(11, true));
    playsText_ = makeMemo(this, "memoPlays", {7, 224, 617, 217}, arialFont(11));
    playsText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    playsText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void PlayerWindow::connectSignals() {
    connect(doneButton_, &QPushButton::clicked, this, &PlayerWindow::finish);
    connect(printButton_, &QPushButton::clicked, this, &PlayerWindow::printWindow);
    connect(copyButton_, &QPushButton::clicked, this, &PlayerWindow::copyWindow);
}

// Escape presses Done wherever the focus is: the buttons and the read-only texts pass it on.
void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // click() emits clicked, so Escape runs the same finish slot as the button.
        doneButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerWindow::showGame(SnapshotPtr game) {
    shown_ = std::move(game);
    // A hidden window only stores the snapshot; showing it again does not refresh the texts.
    if (isVisible()) refreshPlayer();
}

const GameModel& PlayerWindow::shownModel() const {
    return modelOf(shown_);
}

void PlayerWindow::openPlayerFromLine(int team, std::string_view lineText) {
    showResult(
        kelvo::composePlayerFromLine(shownModel(), season_, career_, state_, team, lineText));
}

void PlayerWindow::showPlayer(int team, std::string_view uni) {
    showResult(kelvo::composePlayer(shownModel(), season_, career_, state_, team, uni));
}

void PlayerWindow::showResult(const PlayerLookup& result) {
    // A failed lookup shows its message over the parent and leaves the window, texts and caption
    // as they were.
    if (!result.shown) {
        showMessage(parentWidget(), toQt(result.message));
        return;
    }
    showTexts(result.texts);
    // The caption changes only here, which is why refreshPlayer leaves it alone.
    setWindowTitle(toQt(result.texts.caption));
    // show, raise and activateWindow together bring an already open window to the front.
    show();
    raise();
    activateWindow();
}

void PlayerWindow::refreshPlayer() {
    PlayerTexts texts;
    // When recomposePlayer returns false the old texts stay.
    if (kelvo::recomposePlayer(shownModel(), season_, career_, state_, texts)) showTexts(texts);
}

void PlayerWindow::showTexts(const PlayerTexts& texts) {
    setLabelText(gameStatsHeading_, toQt(texts.gameStats));
    statsText_->setPlainText(joinLines(texts.stats));
    setLabelText(playsHeading_, toQt(texts.playsHeading));
    playsText_->setPlainText(joinLines(texts.plays));
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    onShown();
}

void PlayerWindow::onShown() {
    // The colour is read at every showing, so changes in the viewer's colours appear the next time
    // the window opens.
    if (pageColor_) setBackground(this, pageColor_());
    doneButton_->setFocus();
}

void PlayerWindow::copyWindow() {
    QTextCursor cursor = playsText_->textCursor();
    // Only the plays text is copied, never the stats text.
    if (cursor.hasSelection()) {
        QApplication::clipboard()->setText(cursor.selection().toPlainText());
        showMessage(this, QStringLiteral("Selected play text copied to the clipboard."));
        return;
    }
    QApplication::clipboard()->setText(playsText_->toPlainText());
    // After a full copy the caret goes back to the start of the plays text.
    cursor.movePosition(QTextCursor::Start);
    playsText_->setTextCursor(cursor);
    showMessage(this, QStringLiteral("Play text copied to the clipboard."));
}

void PlayerWindow::printWindow() {
    // With no snapshot the empty path yields "game.pdf" in the working directory.
    printToDefaultPrinter(*this, kPrintedMessage,
                          suggestedPdfPath(shown_ ? shown_->sourcePath : std::string()));
}

void PlayerWindow::printAndReport(QPrinter& printer) {
    kelvo::printAndReport(*this, printer, kPrintedMessage);
}

bool PlayerWindow::printWindowImage(QPrinter& printer) {
    return kelvo::printWindowImage(*this, printer);
}

void PlayerWindow::zoom(int step) {
    // Any step that is not positive shrinks. The factors are not inverses: one step up then one
    // down gives 1.1 × 0.92 = 1.012, so sizes drift slightly upward.
    const double factor = step > 0 ? 1.1 : 0.92;
    resize(scaled(width(), factor), scaled(height(), factor));
    for (QWidget* control :
         {static_cast<QWidget*>(gameStatsHeading_), static_cast<QWidget*>(playsHeading_),
          static_cast<QWidget*>(doneButton_), static_cast<QWidget*>(printButton_),
          static_cast<QWidget*>(copyButton_)})
        zoomControl(control, step, factor, true);
    zoomControl(statsText_, step, factor, false);
    zoomControl(playsText_, step, factor, false);
}

void PlayerWindow::zoomControl(QWidget* control, int step, double factor, bool fixHeight) {
    const QRect r = control->geometry();
    // Single-line controls get one extra pixel when shrinking, so a 20-pixel button becomes 20 ×
    // 0.92 = 18.4 before scaled's rounding, plus 1.
    const int height = scaled(r.height(), factor) + (fixHeight && step < 0 ? 1 : 0);
    control->setGeometry(scaled(r.x(), factor), scaled(r.y(), factor), scaled(r.width(), factor),
                         height);
    QFont font = control->font();
    // Fonts follow the step through pixelSizeAfterPointStep, not the geometric factor.
    font.setPixelSize(pixelSizeAfterPointStep(font.pixelSize(), step));
    control->setFont(font);
    // Labels are refitted after the font change.
    if (auto* label = qobject_cast<QLabel*>(control)) fitLabel(label);
}

}  // namespace kelvo
