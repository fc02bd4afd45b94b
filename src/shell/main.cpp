#include <QApplication>
#include <string>

#include "kelvo_application.h"
#include "termination_signals.h"

int main(int argc, char** argv) {
    // Before the toolkit starts its threads, so that no thread dies of these signals.
    kelvo::blockTerminationSignals();
    QApplication application(argc, argv);
    kelvo::KelvoApplication kelvo(argc > 1 ? argv[1] : "");
    if (!kelvo.start()) return 1;
    const kelvo::TerminationSignals termination(&application, [&kelvo] { kelvo.endCleanly(); });
    return application.exec();
}
