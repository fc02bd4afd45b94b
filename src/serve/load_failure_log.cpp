/*
 * Delays log lines about failed loads with a single-shot timer. The first failure arms the timer;
 * logLasting writes the newest line if the failure is still going on. loaded stops the timer and
 * logs the recovery only when a failure line was written.
 */
#include "serve/load_failure_log.h"

namespace kelvo {

LoadFailureLog::LoadFailureLog(ServeLog& log) : log_(log) {
    lasting_.setSingleShot(true);
    QObject::connect(&lasting_, &QTimer::timeout, [this] { logLasting(); });
}

void LoadFailureLog::failed(int kind, const std::string& line) {
    newest_ = line;
    if (!kind_) {
        kind_ = kind;
        lasting_.start(kLasting);
    } else if (*kind_ != kind) {
        kind_ = kind;
        if (logged_) log_.line(line);
    }
}

void LoadFailureLog::loaded(const std::string& recovered) {
    lasting_.stop();
    if (logged_) log_.line(recovered);
    kind_.reset();
    logged_ = false;
}

void LoadFailureLog::logLasting() {
    if (!kind_ || logged_) return;
    log_.line(newest_);
    logged_ = true;
}

}  // namespace kelvo
