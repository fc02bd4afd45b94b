#pragma once

#include <QObject>

class QSocketNotifier;

namespace kelvo {

// Holds SIGTERM, SIGINT and SIGHUP back from the calling thread and from every thread it starts
// later, so that they wait for a TerminationSignals instead of ending the program on the spot.
// Call it first in main, before any thread exists.
void blockTerminationSignals();

// Announces each held-back termination signal on the event loop, so the program can end through
// its normal close (which removes the work copy) instead of dying in the middle of a step.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kelvo
