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
    setFixedSize(474, 439);
    setBackground(this, QColor(192, 192, 192));
    createButtons();
    createSample();
}

void ColorsDialog::createButtons() {
    for (const ColorControl& control : kColorControls) {
        auto* button = new QPushButton(QString::fromLatin1(control.caption), this);
        button->setObjectName(QString::fromLatin1(control.button));
        button->setGeometry(8, control.y, 129, 25);
        button->setFont(sansFont(11));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, control.click);
        auto* swatch = new QFrame(this);
        swatch->setObjectName(QString::fromLatin1(control.swatch));
        swatch->setGeometry(152, control.y, 121, 25);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Raised);
        swatch->installEventFilter(this);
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
    auto* sample = new QWidget(this);
    sample->setObjectName(QStringLiteral("pnlSample"));
    sample->setGeometry(0, 232, width(), 207);
    const QFont font = fixedFont(11);
    makeLabel(sample, "lblSampleHeader", {69, 4, 300, 12}, font, QStringLiteral("Page Text"))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    makeLabel(sample, "lblVsample", {13, 40, 204, 12}, font,
              QStringLiteral(" Visitor stats heading"));
    makeLabel(sample, "lblHsample", {245, 40, 204, 12}, font,
              QStringLiteral(" Visitor stats heading"));
    for (auto [name, x] : {std::pair{"lbVsample", 16}, std::pair{"lbHsample", 248}}) {
        QListView* list = makeList(sample, name, {x, 52, 201, 93},
                                   new LineDelegate(colors_, LineMarkers::None, 12));
        static_cast<QStringListModel*>(list->model())->setStringList(kSampleLines);
    }
}

bool ColorsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    for (const ColorControl& control : kColorControls) {
        if (watched->objectName() == QLatin1String(control.swatch)) {
            (this->*control.click)();
            return true;
        }
    }
    return false;
}

void ColorsDialog::paintColorSamples() {
    const DisplayColors& c = colors_;
    const std::tuple<const char*, QColor, QColor> looks[] = {
        {"pnlPageback", c.ColorPageback, {}},
        {"pnlSample", c.ColorPageback, {}},
        {"lblSampleHeader", c.ColorPageback, {}},
        {"pnlHtext", c.ColorHtext, {}},
        {"pnlHback", c.ColorHback, {}},
        {"pnlVtext", c.ColorVtext, {}},
        {"pnlVback", c.ColorVback, {}},
        {"lblVsample", c.ColorVtext, c.ColorVback},
        {"lbVsample", c.ColorVback, c.ColorVtext},
        {"lblHsample", c.ColorHtext, c.ColorHback},
        {"lbHsample", c.ColorHback, c.ColorHtext},
    };
    for (const auto& [name, back, text] : looks)
        setColors(findChild<QWidget*>(QString::fromLatin1(name)), back, text);
}

void ColorsDialog::showColorsWindow() {
    // In the middle of the desktop, not over the viewer, which a zoom step puts in the corner.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    paintColorSamples();
    openedWith_ = colors_;
    const int result = execWindow ? execWindow(*this) : exec();
    if (result == QDialog::Accepted)
        saveColors();
    else
        colors_ = openedWith_;
}

void ColorsDialog::saveColors() {
    if (!viewOnly_) writeColors(settings_, colors_);
}

void ColorsDialog::chooseColor(const char* prompt, QColor DisplayColors::*color) {
    colorPrompt_ = QString::fromLatin1(prompt);
    QColorDialog dialog(colors_.*color, this);
    dlgColorShow(dialog);
    const int result = execColorDialog ? execColorDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    colors_.*color = dialog.currentColor();
    paintColorSamples();
}

void ColorsDialog::dlgColorShow(QColorDialog& dialog) {
    dialog.setWindowTitle(colorPrompt_);
}

void ColorsDialog::choosePageBack() {
    chooseColor("Page background color", &DisplayColors::ColorPageback);
}
void ColorsDialog::chooseHomeText() {
    chooseColor("Home text color", &DisplayColors::ColorHtext);
}
void ColorsDialog::chooseHomeBack() {
    chooseColor("Home text background color", &DisplayColors::ColorHback);
}
void ColorsDialog::chooseVisitorText() {
    chooseColor("Visitor text color", &DisplayColors::ColorVtext);
}
void ColorsDialog::chooseVisitorBack() {
    chooseColor("Visitor text background color", &DisplayColors::ColorVback);
}

}  // namespace kelvo
