/*
 * Builds the options window from controls at fixed positions and keeps it in step with the
 * settings store. The constructor creates the controls, wires their signals and then shows the
 * stored web and announce choices. Each edit goes through storeWebSettings or storeAnnounceGoals,
 * which write to the store unless the run is view-only and then emit a change signal. shown_ holds
 * the web choices last shown or stored, and in a view-only run it is the only record of them.
 * Activation restores the window's placement under one key, and closing saves it.
 */
#include "shell/options_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>

#include "settings/announce_setting.h"
#include "settings/settings_store.h"
#include "shell/window_placement.h"
#include "viewer/save_dialog.h"

namespace kelvo {

namespace {

// The settings key for this window's placement, used by both restore and save.
constexpr const char* kPlacementKey = "Options";

}  // namespace

OptionsDialog::OptionsDialog(SettingsStore& settings, QWidget* parent)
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
    // The web controls' signals are blocked inside showWebSettings, so loading them stores and
    // emits nothing. The announce box is not blocked: when the stored value is on, toggled fires,
    // storeAnnounceGoals writes the value back and announceGoalsChanged is emitted.
    showWebSettings(readWebSettings(settings_));
    announceBox_->setChecked(readAnnounceGoals(settings_));
}

void OptionsDialog::createControls() {
    serveBox_ = new QCheckBox("Serve the game on the network", this);
    serveBox_->setObjectName("chkServe");
    serveBox_->setGeometry(16, 16, 400, 22);
    auto* portLabel = new QLabel("Port:", this);
    portLabel->setGeometry(36, 46, 40, 22);
    portBox_ = new QSpinBox(this);
    portBox_->setObjectName("spnPort");
    // Ports 1 to 65535; 0 cannot be entered.
    portBox_->setRange(1, 65535);
    portBox_->setGeometry(80, 46, 90, 22);
    networkBox_ = new QCheckBox("Let phones, tablets and other computers connect", this);
    networkBox_->setObjectName("chkNetwork");
    networkBox_->setToolTip("Otherwise only this computer can open the live game");
    networkBox_->setGeometry(36, 76, 420, 22);
    createPublishControls();
    announceBox_ = new QCheckBox("Announce goals and the final whistle", this);
    announceBox_->setObjectName("chkAnnounce");
    announceBox_->setToolTip(
        "A desktop notification with the scorer, the minute and the new score, and a short sound");
    announceBox_->setGeometry(16, 160, 400, 22);
}

void OptionsDialog::createPublishControls() {
    auto* publishLabel = new QLabel("Publish to folder:", this);
    publishLabel->setGeometry(16, 118, 120, 22);
    edtPublish_ = new QLineEdit(this);
    edtPublish_->setObjectName("edtPublish");
    edtPublish_->setPlaceholderText("none");
    edtPublish_->setToolTip(
        "After each change the page and the feeds are written into this folder as files, for a "
        "web server such as nginx to serve to many readers");
    edtPublish_->setGeometry(136, 118, 440, 22);
    publishBrowseButton_ = new QPushButton("Browse...", this);
    publishBrowseButton_->setObjectName("btnPublishBrowse");
    publishBrowseButton_->setGeometry(584, 117, 80, 24);
}

void OptionsDialog::connectSignals() {
    connect(serveBox_, &QCheckBox::toggled, this, &OptionsDialog::storeWebSettings);
    connect(networkBox_, &QCheckBox::toggled, this, &OptionsDialog::storeWebSettings);
    // The port and the folder are stored on editingFinished rather than on every change, so a
    // half-typed value is not stored.
    connect(portBox_, &QSpinBox::editingFinished, this, &OptionsDialog::storeWebSettings);
    connect(edtPublish_, &QLineEdit::editingFinished, this, &OptionsDialog::storeWebSettings);
    connect(publishBrowseButton_, &QPushButton::clicked, this,
            &OptionsDialog::browseForPublishFolder);
    connect(announceBox_, &QCheckBox::toggled, this, &OptionsDialog::storeAnnounceGoals);
}

void OptionsDialog::showWebSettings(const WebSettings& web) {
    // Blocked so that filling the controls does not call storeWebSettings as if the user had
    // changed them.
    const QSignalBlocker serve(serveBox_), port(portBox_), network(networkBox_),
        publish(edtPublish_);
    shown_ = web;
    serveBox_->setChecked(web.serve);
    portBox_->setValue(web.port);
    networkBox_->setChecked(web.network);
    // The stored folder is in the file system's 8-bit encoding; decodeName here and encodeName in
    // webSettings convert between the two.
    edtPublish_->setText(QFile::decodeName(QByteArray::fromStdString(web.publishFolder)));
}

WebSettings OptionsDialog::webSettings() const {
    // The folder text is trimmed, so blanks around a typed path are dropped and a field of blanks
    // only becomes empty.
    return WebSettings{serveBox_->isChecked(), networkBox_->isChecked(), portBox_->value(),
                       QFile::encodeName(edtPublish_->text().trimmed()).toStdString()};
}

void OptionsDialog::browseForPublishFolder() {
    const QString folder = chooseFolder(this, "Publish to folder", edtPublish_->text());
    // An empty result means the choice was cancelled, and the field stays as it was.
    if (folder.isEmpty()) return;
    edtPublish_->setText(folder);
    storeWebSettings();
}

void OptionsDialog::storeWebSettings() {
    const WebSettings web = webSettings();
    // Nothing is emitted when the choices are unchanged. For example, leaving the port box without
    // changing it ends here. A view-only run compares with shown_, because the store is never
    // written in that mode.
    if (web == (viewOnly_ ? shown_ : readWebSettings(settings_))) return;
    shown_ = web;
    if (!viewOnly_) writeWebSettings(settings_, web);
    emit webSettingsChanged(web);
}

void OptionsDialog::storeAnnounceGoals(bool announce) {
    // There is no comparison here: each toggle is written and announced.
    if (!viewOnly_) writeAnnounceGoals(settings_, announce);
    emit announceGoalsChanged(announce);
}

// The stored placement wins at every activation; moves made meanwhile count only when the window
// closes.
void OptionsDialog::onActivated() {
    restoreWindowPlacement(settings_, *this, kPlacementKey);
}

void OptionsDialog::onClosing() {
    saveWindowPlacement(settings_, *this, kPlacementKey);
}

void OptionsDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; only gaining it restores the
    // placement.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // Every close saves the placement, so the next activation restores the window where it was
    // left.
    onClosing();
    QWidget::closeEvent(event);
}

}  // namespace kelvo
