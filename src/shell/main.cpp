#include <QApplication>
#include <string>

#include "kelvo_application.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kelvo::KelvoApplication kelvo(argc > 1 ? argv[1] : "");
    if (!kelvo.start()) return 1;
    return application.exec();
}
