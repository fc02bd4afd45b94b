#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class QObject;

namespace kelvo {

// On Windows, Ctrl+C, Ctrl+Break and a closed console window take the place of the signals.
// Holds SIGTERM, SIGINT and SIGHUP back from the calling thread and from every thread it starts
// later, so that they wait for a TerminationSignals instead of ending the program on the spot.
// Call it first in main, before any thread exists.
void blockTerminationSignals();

// Waits for the held-back termination signals on a thread of its own and asks the event loop to
// end the program through its normal close (which removes the work copy). A program that has not
// ended kGrace after the signal, or that gets a second one, ends at once: an interface that is
// stuck must not make the program unkillable.
class TerminationSignals {
public:
    static constexpr std::chrono::seconds kGrace{5};

    // endCleanly runs on receiver's thread.
    TerminationSignals(QObject* receiver, std::function<void()> endCleanly);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

#ifdef _WIN32
    // Asks the receiver's thread to end the program; for the console's event handler.
    void endFromConsole();
#endif

private:
    void waitForSignals();

    QObject* receiver_;
    std::function<void()> endCleanly_;
    std::atomic<bool> stopping_{false};
    std::thread waiter_;
};

}  // namespace kelvo
