#pragma once

#include <QString>
#include <string>

#include "shell/startup_values.h"

namespace kelvo {

class SettingsStore;

// What a run fixes before any window exists: the start directory and the settings file in it,
// the program's icon and name, this run's number and work copy, the heartbeat file and view-only
// mode. firstArgument: the first command-line argument ("-v", a game file, or empty). Empty, or
// why the program cannot start (its icon could not be loaded; then no run number is taken).
QString startRun(SettingsStore& settings, StartupValues& values, const std::string& firstArgument);

}  // namespace kelvo
