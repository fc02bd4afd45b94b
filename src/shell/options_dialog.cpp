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
    showWebSettings(readWebSettings(settings_));
    chkAnnounce_->setChecked(readAnnounceGoals(settings_));
}

void OptionsDialog::createControls() {
    chkServe_ = new QCheckBox("Serve the game on the network", this);
    chkServe_->setObjectName("chkServe");
    chkServe_->setGeometry(16, 16, 400, 22);
    auto* portLabel = new QLabel("Port:", this);
    portLabel->setGeometry(36, 46, 40, 22);
    spnPort_ = new QSpinBox(this);
    spnPort_->setObjectName("spnPort");
    spnPort_->setRange(1, 65535);
    spnPort_->setGeometry(80, 46, 90, 22);
    chkNetwork_ = new QCheckBox("Let phones, tablets and other computers connect", this);
    chkNetwork_->setObjectName("chkNetwork");
    chkNetwork_->setToolTip("Otherwise only this computer can open the live game");
    chkNetwork_->setGeometry(36, 76, 420, 22);
    createPublishControls();
    chkAnnounce_ = new QCheckBox("Announce goals and the final whistle", this);
    chkAnnounce_->setObjectName("chkAnnounce");
    chkAnnounce_->setToolTip(
        "A desktop notification with the scorer, the minute and the new score, and a short sound");
    chkAnnounce_->setGeometry(16, 160, 400, 22);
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
    btnPublishBrowse_ = new QPushButton("Browse...", this);
    btnPublishBrowse_->setObjectName("btnPublishBrowse");
    btnPublishBrowse_->setGeometry(584, 117, 80, 24);
}

void OptionsDialog::connectSignals() {
    connect(chkServe_, &QCheckBox::toggled, this, &OptionsDialog::storeWebSettings);
    connect(chkNetwork_, &QCheckBox::toggled, this, &OptionsDialog::storeWebSettings);
    connect(spnPort_, &QSpinBox::editingFinished, this, &OptionsDialog::storeWebSettings);
    connect(edtPublish_, &QLineEdit::editingFinished, this, &OptionsDialog::storeWebSettings);
    connect(btnPublishBrowse_, &QPushButton::clicked, this, &OptionsDialog::browseForPublishFolder);
    connect(chkAnnounce_, &QCheckBox::toggled, this, &OptionsDialog::storeAnnounceGoals);
}

void OptionsDialog::showWebSettings(const WebSettings& web) {
    const QSignalBlocker serve(chkServe_), port(spnPort_), network(chkNetwork_),
        publish(edtPublish_);
    shown_ = web;
    chkServe_->setChecked(web.serve);
    spnPort_->setValue(web.port);
    chkNetwork_->setChecked(web.network);
    edtPublish_->setText(QFile::decodeName(QByteArray::fromStdString(web.publishFolder)));
}

WebSettings OptionsDialog::webSettings() const {
    return WebSettings{chkServe_->isChecked(), chkNetwork_->isChecked(), spnPort_->value(),
                       QFile::encodeName(edtPublish_->text().trimmed()).toStdString()};
}

void OptionsDialog::browseForPublishFolder() {
    const QString folder = chooseFolder(this, "Publish to folder", edtPublish_->text());
    if (folder.isEmpty()) return;
    edtPublish_->setText(folder);
    storeWebSettings();
}

void OptionsDialog::storeWebSettings() {
    const WebSettings web = webSettings();
    if (web == (viewOnly_ ? shown_ : readWebSettings(settings_))) return;
    shown_ = web;
    if (!viewOnly_) writeWebSettings(settings_, web);
    emit webSettingsChanged(web);
}

void OptionsDialog::storeAnnounceGoals(bool announce) {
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    onClosing();
    QWidget::closeEvent(event);
}

}  // namespace kelvo
