#pragma once

#include <QWidget>

#include "settings/web_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelvo {

class SettingsStore;

// The options window: the web view's choices, stored at once; it remembers where the user left
// it.
class OptionsDialog : public QWidget {
    Q_OBJECT

public:
    explicit OptionsDialog(SettingsStore& settings, QWidget* parent = nullptr);

    void onActivated();
    void onClosing();
    // What the controls show, as stored.
    WebSettings webSettings() const;
    // A view-only run stores nothing: the choices last until the program ends.
    void setViewOnly(bool viewOnly) { viewOnly_ = viewOnly; }

signals:
    void webSettingsChanged(const kelvo::WebSettings& settings);
    // "Announce goals and the final whistle" turned on or off.
    void announceGoalsChanged(bool announce);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createPublishControls();
    void browseForPublishFolder();
    void connectSignals();
    void showWebSettings(const WebSettings& web);
    void storeWebSettings();
    void storeAnnounceGoals(bool announce);

    SettingsStore& settings_;
    bool viewOnly_ = false;
    WebSettings shown_;
    QCheckBox* serveBox_ = nullptr;
    QSpinBox* portBox_ = nullptr;
    QCheckBox* networkBox_ = nullptr;
    QLineEdit* edtPublish_ = nullptr;
    QPushButton* publishBrowseButton_ = nullptr;
    QCheckBox* announceBox_ = nullptr;
};

}  // namespace kelvo
