#include <QDir>
#include <QImage>
#include <QSet>
#include <QTabWidget>

#include "viewer/colors_dialog.h"
#include "viewer_fixture.h"

namespace kelvo::viewertest {
namespace {

// Every page of the sample game drawn at design size and two steps larger, and the colours
// window. KELVO_PICTURES names a folder to keep the pictures in for a person to look at.
class ViewerPictures : public ViewerTest {
protected:
    QString folder = qEnvironmentVariableIsSet("KELVO_PICTURES")
                         ? qEnvironmentVariable("KELVO_PICTURES")
                         : dir.filePath("pictures");

    void savePicture(QWidget* window, const QString& name) {
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // A drawn window holds several colours, not a blank.
        QSet<QRgb> colors;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colors.insert(image.pixel(x, y));
        EXPECT_GT(colors.size(), 3) << name.toStdString();
        EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
    }

    void saveEveryPage(const QString& prefix) {
        auto* pages = child<QTabWidget>("pageControl");
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            savePicture(
                viewer.get(),
                QStringLiteral("%1-%2-%3").arg(prefix).arg(i).arg(pages->widget(i)->objectName()));
        }
    }
};

TEST_F(ViewerPictures, EveryPageAtDesignSizeAndZoomedInTwice) {
    ASSERT_TRUE(QDir().mkpath(folder));
    viewer->show();
    saveEveryPage(QStringLiteral("design-empty"));
    showSample();
    saveEveryPage(QStringLiteral("design"));
    viewer->zoom(+1);
    viewer->zoom(+1);
    saveEveryPage(QStringLiteral("zoomed"));
    ColorsDialog& colors = viewer->colorsWindow();
    colors.paintColorSamples();
    colors.show();
    savePicture(&colors, QStringLiteral("colors"));
}

}  // namespace
}  // namespace kelvo::viewertest
