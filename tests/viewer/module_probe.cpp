// Loads one library the way the desktop program does, for module_loader_test.cpp, which runs
// copies of it from folders of its own making.
//   module_probe MODULE ENTRY    prints "found" or why not (exit 1)

#include <QCoreApplication>
#include <cstdio>

#include "viewer/module_loader.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: module_probe MODULE ENTRY\n");
        return 2;
    }
    QString why;
    if (kelvo::resolveModuleEntry(argv[1], argv[2], why)) {
        std::printf("found\n");
        return 0;
    }
    std::printf("%s\n", qPrintable(why));
    return 1;
}
