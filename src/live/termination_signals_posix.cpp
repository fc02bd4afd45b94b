/*
 * Blocks SIGTERM, SIGINT and SIGHUP so that threads started afterwards inherit the mask, and takes
 * them on a waiter thread with sigwait. The first signal queues endCleanly on the receiver's
 * thread, then the waiter waits up to kGrace for a second one before exiting at once. The
 * destructor sets stopping_ and wakes the waiter with SIGHUP.
 */
#include <pthread.h>
#include <signal.h>

#include <QMetaObject>
#include <QObject>
#include <cstdlib>
#include <ctime>

#include "live/termination_signals.h"

namespace kelvo {

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, number);
    return set;
}

}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject* receiver, std::function<void()> endCleanly)
    : receiver_(receiver), endCleanly_(std::move(endCleanly)) {
    waiter_ = std::thread([this] { waitForSignals(); });
}

TerminationSignals::~TerminationSignals() {
    stopping_ = true;
    // The waiter takes this signal itself and sees that it is to stop.
    pthread_kill(waiter_.native_handle(), SIGHUP);
    waiter_.join();
}

void TerminationSignals::waitForSignals() {
    const sigset_t set = terminationSignals();
    int number = 0;
    if (sigwait(&set, &number) != 0 || stopping_) return;
    QMetaObject::invokeMethod(receiver_, endCleanly_, Qt::QueuedConnection);
    const timespec grace{static_cast<std::time_t>(kGrace.count()), 0};
    siginfo_t again{};
    sigtimedwait(&set, &again, &grace);
    // The status is 128 plus the signal number, 143 for SIGTERM (15); it is skipped when the
    // destructor set stopping_ during the clean end.
    if (!stopping_) std::_Exit(128 + number);
}

}  // namespace kelvo
