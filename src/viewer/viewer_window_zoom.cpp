/*
 * Scales the window and its contents by one zoom step. zoom resizes the window, the tab bar font,
 * the score band, the labels in zoomedLabels_ and the lists in zoomedLists_ by a fixed factor,
 * stepping font pixel sizes alongside. It then lays the window out again and emits zoomed so that
 * other widgets can follow. zoomLevel_ counts the steps taken above the starting size and is kept
 * at zero or above.
 */
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "viewer/line_delegate.h"
#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

// The two factors are not reciprocals: 1.1 × 0.92 = 1.012, so zooming in and then out leaves sizes
// about 1% larger, before rounding.
constexpr double kZoomInFactor = 1.1;
constexpr double kZoomOutFactor = 0.92;

void stepFont(QWidget* widget, int step) {
    QFont font = widget->font();
    font.setPixelSize(pixelSizeAfterPointStep(font.pixelSize(), step));
    widget->setFont(font);
}

}  // namespace

void ViewerWindow::zoom(int step) {
    zoomLevel_ += step;
    // A step out below level 0 is undone and changes nothing else.
    if (zoomLevel_ < 0) {
        zoomLevel_ = 0;
        return;
    }
    const double factor = step > 0 ? kZoomInFactor : kZoomOutFactor;
    move(0, 0);
    resize(scaled(width(), factor), scaled(height(), factor));
    stepFont(pageControl_->tabBar(), step);
    scoreBand_->setFixedHeight(scaled(scoreBand_->height(), factor));
    for (QLabel* shown : zoomedLabels_) zoomLabel(shown, step, factor);
    stepFont(summaryText_, step);
    // Lists follow their headings, so the headings are sized first.
    for (const HeadedList& entry : zoomedLists_) zoomList(entry, step, factor);
    layout()->activate();
    placePausedNotice();
    emit zoomed(step, factor);
}

bool ViewerWindow::zoomInFits() const {
    const QRect room = screen()->availableGeometry();
    return scaled(width(), kZoomInFactor) <= room.width() &&
           scaled(height(), kZoomInFactor) <= room.height();
}

void ViewerWindow::zoomLabel(QLabel* shown, int step, double factor) {
    const QRect old = shown->geometry();
    // On a step out, the scaled height gets one extra pixel.
    const int height = scaled(old.height(), factor) + (step < 0 ? 1 : 0);
    shown->setGeometry(scaled(old.x(), factor), scaled(old.y(), factor),
                       scaled(old.width(), factor), height);
    stepFont(shown, step);
    fitLabel(shown);
}

void ViewerWindow::zoomList(const HeadedList& entry, int step, double factor) {
    QListView* shown = entry.list;
    const QRect old = shown->geometry();
    const int top =
        entry.heading ? entry.heading->y() + entry.heading->height() : scaled(old.y(), factor);
    shown->setGeometry(scaled(old.x(), factor), top, scaled(old.width(), factor),
                       scaled(old.height(), factor));
    stepFont(shown, step);
    // The cast is unchecked, so every list in zoomedLists_ must use a LineDelegate.
    auto* delegate = static_cast<LineDelegate*>(shown->itemDelegate());
    delegate->setLineHeight(scaled(delegate->lineHeight(), factor) + (step < 0 ? 1 : 0));
    shown->doItemsLayout();
}

}  // namespace kelvo
