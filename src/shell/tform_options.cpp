/*
 * An options window whose serve checkbox, port spin box and network checkbox mirror the web
 * settings in the settings store. Each change the user makes is written back and announced through
 * webSettingsChanged. The constructor builds the controls and wires them, then fills them from the
 * store. Each activation restores the stored placement under "Options", and closing saves it.
 */
#include "tform_options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QSpinBox>

#include "settings_store.h"
#include "window_placement.h"

namespace kelvo {

namespace {

constexpr const char* kPlacementKey = "Options";

}  // namespace

TformOptions::TformOptions(SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setObjectName("formOptions");
    setWindowTitle("Options");
    resize(870, 640);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    createControls();
    connectSignals();
    showWebSettings(readWebSettings(settings_));
}

void TformOptions::createControls() {
    chkServe_ = new QCheckBox("Serve the game on the network", this);
    chkServe_->setObjectName("chkServe");
    chkServe_->setGeometry(16, 16, 400, 22);
    auto* portLabel = new QLabel("Port:", this);
    portLabel->setGeometry(36, 46, 40, 22);
    spnPort_ = new QSpinBox(this);
    spnPort_->setObjectName("spnPort");
    // The range matches an unsigned 16-bit port, so 0 cannot be entered.
    spnPort_->setRange(1, 65535);
    spnPort_->setGeometry(80, 46, 90, 22);
    chkNetwork_ = new QCheckBox("Let phones, tablets and other computers connect", this);
    chkNetwork_->setObjectName("chkNetwork");
    chkNetwork_->setToolTip("Otherwise only this computer can open the live game");
    chkNetwork_->setGeometry(36, 76, 420, 22);
}

void TformOptions::connectSignals() {
    connect(chkServe_, &QCheckBox::toggled, this, &TformOptions::storeWebSettings);
    connect(chkNetwork_, &QCheckBox::toggled, this, &TformOptions::storeWebSettings);
    // The port is stored on editingFinished rather than on each value change, so typing 8080
    // writes once instead of at 8, 80, 808 and 8080.
    connect(spnPort_, &QSpinBox::editingFinished, this, &TformOptions::storeWebSettings);
}

void TformOptions::showWebSettings(const WebSettings& web) {
    // Blocking all three controls keeps this fill from reaching storeWebSettings, which would
    // otherwise rewrite the store and emit a change for values just read from it.
    const QSignalBlocker serve(chkServe_), port(spnPort_), network(chkNetwork_);
    chkServe_->setChecked(web.serve);
    spnPort_->setValue(web.port);
    chkNetwork_->setChecked(web.network);
}

WebSettings TformOptions::webSettings() const {
    return WebSettings{chkServe_->isChecked(), chkNetwork_->isChecked(), spnPort_->value()};
}

void TformOptions::storeWebSettings() {
    const WebSettings web = webSettings();
    // Values equal to the stored ones are neither written nor announced, so finishing a port edit
    // without changing it emits nothing.
    if (web == readWebSettings(settings_)) return;
    writeWebSettings(settings_, web);
    emit webSettingsChanged(web);
}

// The stored placement wins at every activation; moves made meanwhile count only when the window
// closes.
void TformOptions::FormActivate() {
    restoreWindowPlacement(settings_, *this, kPlacementKey);
}

void TformOptions::FormClose() {
    saveWindowPlacement(settings_, *this, kPlacementKey);
}

void TformOptions::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the change that makes this window active restores the placement; losing activation
    // raises the same event type and is ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TformOptions::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace kelvo
