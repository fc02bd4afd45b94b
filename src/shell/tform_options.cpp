#include "tform_options.h"

#include <QCloseEvent>
#include <QPalette>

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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TformOptions::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace kelvo
