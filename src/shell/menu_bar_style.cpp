/*
 * Makes the two toolbar extension icons lazy. For those two, standardIcon returns a QIcon built on
 * DeferredIconEngine, which asks the base style for the real icon the first time Qt paints, sizes
 * or lists it, keeps that icon and sends every later request to it. All other icons come straight
 * from QProxyStyle.
 */
#include "shell/menu_bar_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <optional>
#include <utility>

namespace kelvo {

namespace {

// An icon whose picture is asked of the style the first time it is needed.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap icon)
        : style_(style), icon_(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    // A copy starts unloaded and loads its own icon the first time it is used.
    QIconEngine* clone() const override { return new DeferredIconEngine(style_, icon_); }

private:
    QIcon& loaded() {
        // The icon comes from the base style, not from this proxy, so the request does not return
        // to MenuBarStyle::standardIcon and wrap itself again.
        if (!loaded_) loaded_ = style_->standardIcon(icon_);
        return *loaded_;
    }

    const QStyle* style_;
    QStyle::StandardPixmap icon_;
    std::optional<QIcon> loaded_;
};

}  // namespace

QIcon MenuBarStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new DeferredIconEngine(baseStyle(), icon));
}

}  // namespace kelvo
