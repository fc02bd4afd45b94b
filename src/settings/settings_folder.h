#pragma once

#include <string>

namespace kelvo {

// Where the settings file and the run's work copy live: the start directory when a file can be
// created there, as always; otherwise, as for a program installed into a folder only
// administrators may write (Program Files), the user's own folder, created when missing. An empty
// userFolder, or one that cannot be made, leaves the start directory.
std::string settingsFolder(const std::string& startDir, const std::string& userFolder);

}  // namespace kelvo
