#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QSet>

#include "shell/help_window.h"
#include "shell/kelvo_application.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "start_dir.h"
#include "viewer/message.h"

namespace kelvo {
namespace {

// The program's own windows as they are drawn. KELVO_PICTURES names a folder to keep the pictures
// in for a person to look at.
class ShellPictures : public testing::Test {
protected:
    void SetUp() override {
        const std::string help = std::string(KELVO_SOURCE_DIR) + "/data/hsetup.rtf";
        QFile::copy(QString::fromStdString(help), "hsetup.rtf");
        ASSERT_TRUE(QDir().mkpath(folder_));
    }
    void savePicture(QWidget& window, const QString& name) {
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // A drawn window holds several colours, not a blank.
        QSet<QRgb> colors;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colors.insert(image.pixel(x, y));
        EXPECT_GT(colors.size(), 3) << name.toStdString();
        EXPECT_TRUE(image.save(folder_ + "/" + name + ".png")) << name.toStdString();
    }

    StartDir dir_;
    MessageCapture messages_;
    QString folder_ = qEnvironmentVariableIsSet("KELVO_PICTURES")
                          ? qEnvironmentVariable("KELVO_PICTURES")
                          : QDir::current().filePath("pictures");
};

TEST_F(ShellPictures, MainOptionsAndHelpWindows) {
    KelvoApplication program("");
    ASSERT_TRUE(program.start());
    savePicture(program.mainWindow(), "main");
    program.mainWindow().findChild<QAction*>("Options1")->trigger();
    savePicture(program.optionsDialog(), "options");
    program.mainWindow().findChild<QAction*>("Setup1")->trigger();
    savePicture(program.helpWindow(), "help");
}

}  // namespace
}  // namespace kelvo
