#include <windows.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <csignal>
#include <cstdlib>

#include "live/termination_signals.h"

namespace kelvo {

namespace {

// The console hands its events to a plain function without context, so the program's one waiter
// is found here.
std::atomic<TerminationSignals*> current{nullptr};
std::atomic<bool> ending{false};

int statusFor(DWORD event) {
    return 128 + (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM);
}

// Runs on a thread the system starts for the event. The system ends the process when a close,
// log-off or shut-down handler returns, so the handler waits for the clean end, up to the grace.
BOOL WINAPI onConsoleEvent(DWORD event) {
    TerminationSignals* waiter = current.load();
    if (!waiter) return FALSE;
    if (ending.exchange(true)) std::_Exit(statusFor(event));
    waiter->endFromConsole();
    ::Sleep(static_cast<DWORD>(std::chrono::milliseconds(TerminationSignals::kGrace).count()));
    std::_Exit(statusFor(event));
}

}  // namespace

// Windows sends no signals: Ctrl+C and a closed console come as console events instead.
void blockTerminationSignals() {}

TerminationSignals::TerminationSignals(QObject* receiver, std::function<void()> endCleanly)
    : receiver_(receiver), endCleanly_(std::move(endCleanly)) {
    current = this;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

TerminationSignals::~TerminationSignals() {
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    current = nullptr;
}

void TerminationSignals::endFromConsole() {
    QMetaObject::invokeMethod(receiver_, endCleanly_, Qt::QueuedConnection);
}

}  // namespace kelvo
