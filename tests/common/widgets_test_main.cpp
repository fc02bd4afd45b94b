#include <gtest/gtest.h>

#include <QApplication>

// The widgets need an application object before the first test runs. The test listing at build
// time has no display either, so the windows are drawn off screen unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
