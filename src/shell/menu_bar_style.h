#pragma once

#include <QProxyStyle>

namespace kelvo {

// The toolkit's own style, except that the menu bar's extension arrow (shown only when the window
// is too narrow for its menus) loads its picture when it is first drawn instead of when the menu
// bar is made: finding the picture's format looks through every image plugin, a millisecond of
// every start.
class MenuBarStyle : public QProxyStyle {
public:
    // key: the style to draw with, as QStyleFactory names it.
    explicit MenuBarStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace kelvo
