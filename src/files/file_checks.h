#pragma once

#include <string>
#include <string_view>

#include "files/file_system.h"

// The checks the readers and the live source make on a game, season or career file.
namespace kelvo {

// The data directory (the current directory) joined with name, trailing blanks removed.
std::string dataPath(std::string_view name);

// True for a regular file that is not hidden, not a directory, FIFO or device.
bool fileExists(const std::string& path);

// True when the file can be opened and its stamp differs from stamp, which then takes it; a file
// that cannot be opened counts as unchanged.
bool fileStampChanged(const std::string& path, FileStamp& stamp);

}  // namespace kelvo
