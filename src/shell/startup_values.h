#pragma once

#include <string>

namespace kelvo {

// Fixed at start-up (startRun) and handed by value to what reads them for the whole run.
struct StartupValues {
    std::string startDir;  // every own file is named from it
    // The settings file and the work copy: startDir, or on Windows the user's own folder when no
    // file can be created in startDir.
    std::string settingsDir;
    std::string localCopyName;     // this run's work copy of the game file: run number + ".xml"
    bool workCopyCreated = false;  // this run created it: the only work copy it writes and removes
    std::string aliveFile;         // heartbeat file; empty means none
    bool viewOnly = false;         // started with "-v": no file name or colour is stored
};

}  // namespace kelvo
