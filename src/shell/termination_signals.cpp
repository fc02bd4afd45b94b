/*
 * Turns SIGTERM, SIGINT and SIGHUP into Qt signals through a signalfd. blockTerminationSignals
 * must run first, so these signals stay pending and are read from the descriptor instead of taking
 * their default action.
 */
#include "termination_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>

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

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    const sigset_t set = terminationSignals();
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // If signalfd fails, no notifier exists; the signals stay blocked and pending and are never
    // reported.
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

void TerminationSignals::readSignal() {
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so the loop takes every queued signal and stops when the
    // read returns nothing more.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit received(static_cast<int>(info.ssi_signo));
}

}  // namespace kelvo
