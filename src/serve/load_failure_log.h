#pragma once

#include <QTimer>
#include <chrono>
#include <optional>
#include <string>

#include "serve/serve_log.h"

namespace kelvo {

// Tells the log about failed loads that last, not about every moment in which a writer has left
// the game file half written: a failure is logged once it has lasted kLasting, again when its
// reason changes after that, and its end once.
class LoadFailureLog {
public:
    static constexpr std::chrono::seconds kLasting{1};

    explicit LoadFailureLog(ServeLog& log);

    // kind tells one reason from another (the load's status); line is what the log says.
    void failed(int kind, const std::string& line);
    // A complete load; recovered is what the log says when a failure was logged.
    void loaded(const std::string& recovered);

private:
    void logLasting();

    ServeLog& log_;
    QTimer lasting_;
    std::optional<int> kind_;  // failing now, for this reason
    std::string newest_;
    bool logged_ = false;
};

}  // namespace kelvo
