/*
 * Reads the shipped soccer.ico and checks that it holds three square images of 16, 32 and 48
 * pixels. Each must be transparent at two corners, opaque at its centre and dark just inside the
 * top edge. The largest image must be grey-only with enough dark and light pixels, and the file
 * must load as a QIcon.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>

namespace kelvo {
namespace {

const QString kIconPath = QString(KELVO_SOURCE_DIR) + "/data/soccer.ico";

TEST(SoccerIconTest, ReadsInEverySizeAsARoundBall) {
    QImageReader reader(kIconPath);
    ASSERT_EQ(reader.format(), "ico");
    ASSERT_EQ(reader.imageCount(), 3);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        const int size = sizes[i];
        SCOPED_TRACE(size);
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        // Transparent around the ball, solid inside it, a dark rim at its edge.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        // One pixel down from the top at mid-width lies on the rim, so its grey level must be
        // under 100.
        EXPECT_LT(qGray(image.pixel(size / 2, 1)), 100);
    }
}

TEST(SoccerIconTest, IsBlackAndWhite) {
    QImageReader reader(kIconPath);
    // Image index 2 is the 48-pixel one, the largest, which gives the pixel counts room.
    reader.jumpToImage(2);
    const QImage image = reader.read();
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Partly transparent edge pixels are skipped; each opaque pixel must have equal red
            // and blue.
            if (qAlpha(pixel) < 255) continue;
            EXPECT_EQ(qRed(pixel), qBlue(pixel));
            if (qGray(pixel) < 80) ++dark;
            if (qGray(pixel) > 180) ++light;
        }
    }
    EXPECT_GT(dark, 300);
    EXPECT_GT(light, 600);
}

TEST(SoccerIconTest, ServesAsAnApplicationIcon) {
    const QIcon icon(kIconPath);
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
}

}  // namespace
}  // namespace kelvo
