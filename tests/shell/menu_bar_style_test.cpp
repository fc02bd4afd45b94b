#include "shell/menu_bar_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <memory>

namespace kelvo {
namespace {

// The deferred extension arrows draw the base style's own pictures; other icons pass through.
TEST(MenuBarStyle, DrawsTheBaseStylesPictures) {
    const std::unique_ptr<QStyle> base(QStyleFactory::create("fusion"));
    const MenuBarStyle style("fusion");
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(icon);
        for (const int size : {8, 16}) {
            const QImage expected = base->standardIcon(icon).pixmap(size).toImage();
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(style.standardIcon(icon).pixmap(size).toImage(), expected);
        }
    }
}

}  // namespace
}  // namespace kelvo
