#include <gtest/gtest.h>

#include <QCoreApplication>

// The live game source needs an event loop, and no windows.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
