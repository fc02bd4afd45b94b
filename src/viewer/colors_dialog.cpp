/*
 * Builds and runs the colour settings window. A table pairs each of the five colour buttons with
 * its swatch, position and chooser method, and createButtons lays them out in that order into
 * swatches_, so clicking button or swatch k runs the same chooser. Choosing a colour writes it
 * straight into the caller's DisplayColors and repaints the swatches and the sample page.
 * showColorsWindow snapshots those colours first, then stores them on OK or restores the snapshot
 * on any other result.
 */
#include "viewer/colors_dialog.h"

#include <QColorDialog>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>

#include "viewer/line_delegate.h"
#include "viewer/viewer_widgets.h"

namespace kelvo {

namespace {

// One row of the colour controls: object names, caption, vertical position, and the chooser that a
// button or swatch click calls.
struct ColorControl {
    const char* button;
    const char* caption;
    const char* swatch;
    int y;
    void (ColorsDialog::*click)();
};

constexpr std::array<ColorControl, 5> kColorControls{{
    {"btnPageBack", "Page background color", "pnlPageback", 16, &ColorsDialog::choosePageBack},
    {"btnHomeText", "Home text color", "pnlHtext", 64, &ColorsDialog::chooseHomeText},
    {"btnHomeBack", "Home text background", "pnlHback", 96, &ColorsDialog::chooseHomeBack},
    {"btnVisText", "Visitor text color", "pnlVtext", 144, &ColorsDialog::chooseVisitorText},
    {"btnVisBack", "Visitor text background", "pnlVback", 176, &ColorsDialog::chooseVisitorBack},
}};

const QStringList kSampleLines = {
    "Player 1 statistics", "Player 2 statistics",  "Player 3 statistics",
    "Player 4 statistics", "Player 5 statsistics", "Player 6 statistics",
    "Player 7 statistics", "Player 8 statistics",  "Player 9 statistics",
};

}  // namespace

ColorsDialog::ColorsDialog(DisplayColors& colors, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), colors_(colors), settings_(settings) {
    setObjectName(QStringLiteral("formColors"));
    setWindowTitle(QStringLiteral("Color settings"));
    // The fixed size is set before createSample, which sizes the sample panel from width().
    setFixedSize(474, 439);
    setBackground(this, QColor(192, 192, 192));
    createButtons();
    createSample();
}

void ColorsDialog::createButtons() {
    for (std::size_t k = 0; k < kColorControls.size(); ++k) {
        const ColorControl& control = kColorControls[k];
        // Each widget is parented to the dialog, which owns and deletes it.
        auto* button = new QPushButton(QString::fromLatin1(control.caption), this);
        button->setObjectName(QString::fromLatin1(control.button));
        button->setGeometry(8, control.y, 129, 25);
        button->setFont(sansFont(11));
        // Only OK is the default button, so Enter never presses a colour button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, control.click);
        auto* swatch = new QFrame(this);
        swatch->setObjectName(QString::fromLatin1(control.swatch));
        swatch->setGeometry(152, control.y, 121, 25);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // The swatch is a plain frame with no click signal; eventFilter turns its mouse release
        // into the chooser call.
        swatch->installEventFilter(this);
        // swatches_[k] matches kColorControls[k], and both eventFilter and paintColorSamples rely
        // on that order.
        swatches_[k] = swatch;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(344, 48, 97, 41);
    ok->setFont(sansFont(16, true));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ColorsDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(344, 112, 97, 41);
    cancel->setFont(sansFont(16, true));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &ColorsDialog::cancel);
}

void ColorsDialog::createSample() {
    sample_ = new QWidget(this);
    sample_->setObjectName(QStringLiteral("pnlSample"));
    sample_->setGeometry(0, 232, width(), 207);
    const QFont font = fixedFont(11);
    sampleHeader_ =
        makeLabel(sample_, "lblSampleHeader", {69, 4, 300, 12}, font, QStringLiteral("Page Text"));
    sampleHeader_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    visitorHeading_ = makeLabel(sample_, "lblVsample", {13, 40, 204, 12}, font,
                                QStringLiteral(" Visitor stats heading"));
    homeHeading_ = makeLabel(sample_, "lblHsample", {245, 40, 204, 12}, font,
                             QStringLiteral(" Visitor stats heading"));
    visitorSample_ = makeSampleList("lbVsample", 16);
    homeSample_ = makeSampleList("lbHsample", 248);
}

QListView* ColorsDialog::makeSampleList(const char* name, int x) {
    QListView* list =
        makeList(sample_, name, {x, 52, 201, 93}, new LineDelegate(colors_, LineMarkers::None, 12));
    // This cast is valid only if makeList gives the list a QStringListModel.
    static_cast<QStringListModel*>(list->model())->setStringList(kSampleLines);
    return list;
}

bool ColorsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only a mouse release counts as a click; every other event passes on unhandled.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    for (std::size_t k = 0; k < swatches_.size(); ++k) {
        if (watched == swatches_[k]) {
            (this->*kColorControls[k].click)();
            return true;
        }
    }
    return false;
}

void ColorsDialog::paintColorSamples() {
    const DisplayColors& c = colors_;
    // Each entry is widget, background, text. The headings take the text colour as background and
    // the background colour as text, the reverse of the lists. A default QColor is given where no
    // text colour is set.
    const std::tuple<QWidget*, QColor, QColor> looks[] = {
        {swatches_[0], c.pageBack, {}},
        {sample_, c.pageBack, {}},
        {sampleHeader_, c.pageBack, {}},
        {swatches_[1], c.homeText, {}},
        {swatches_[2], c.homeBack, {}},
        {swatches_[3], c.visitorText, {}},
        {swatches_[4], c.visitorBack, {}},
        {visitorHeading_, c.visitorText, c.visitorBack},
        {visitorSample_, c.visitorBack, c.visitorText},
        {homeHeading_, c.homeText, c.homeBack},
        {homeSample_, c.homeBack, c.homeText},
    };
    for (const auto& [widget, back, text] : looks) setColors(widget, back, text);
}

void ColorsDialog::showColorsWindow() {
    // In the middle of the desktop, not over the viewer, which a zoom step puts in the corner.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    paintColorSamples();
    // The snapshot is taken before the window runs, so Cancel or closing it undoes every colour
    // chosen while it was open.
    openedWith_ = colors_;
    // When set, execWindow replaces the modal run, for example in a test.
    const int result = execWindow ? execWindow(*this) : exec();
    if (result == QDialog::Accepted)
        saveColors();
    else
        colors_ = openedWith_;
}

void ColorsDialog::saveColors() {
    // View-only mode neither stores nor signals, but the chosen colours stay in colors_.
    if (viewOnly_) return;
    writeColors(settings_, colors_);
    emit colorsSaved(colors_);
}

void ColorsDialog::chooseColor(const char* prompt, QColor DisplayColors::*color) {
    // The colour dialog opens on the current value of the member the pointer selects; rejecting it
    // leaves that colour unchanged.
    QColorDialog dialog(colors_.*color, this);
    dialog.setWindowTitle(QString::fromLatin1(prompt));
    const int result = execColorDialog ? execColorDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    // The change goes straight into the caller's colours and is kept only if the window is then
    // accepted.
    colors_.*color = dialog.currentColor();
    paintColorSamples();
}

void ColorsDialog::choosePageBack() {
    chooseColor("Page background color", &DisplayColors::pageBack);
}
void ColorsDialog::chooseHomeText() {
    chooseColor("Home text color", &DisplayColors::homeText);
}
void ColorsDialog::chooseHomeBack() {
    chooseColor("Home text background color", &DisplayColors::homeBack);
}
void ColorsDialog::chooseVisitorText() {
    chooseColor("Visitor text color", &DisplayColors::visitorText);
}
void ColorsDialog::chooseVisitorBack() {
    chooseColor("Visitor text background color", &DisplayColors::visitorBack);
}

}  // namespace kelvo
