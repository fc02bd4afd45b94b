#include "settings/settings_folder.h"

#include <filesystem>
#include <system_error>

#include "files/file_system.h"

namespace kelvo {

namespace {

// Whether a file can be created in folder: tried, since permissions on Windows are access lists
// that no attribute shows.
bool canCreateFilesIn(const std::string& folder) {
    const std::string probe =
        folder + "/kelvo-write-probe-" + std::to_string(currentProcessId()) + ".tmp";
    if (!createFileExclusive(probe)) return false;
    removeFile(probe);
    return true;
}

}  // namespace

std::string settingsFolder(const std::string& startDir, const std::string& userFolder) {
    if (userFolder.empty() || canCreateFilesIn(startDir)) return startDir;
    std::error_code ec;
    std::filesystem::create_directories(std::u8string(userFolder.begin(), userFolder.end()), ec);
    return canCreateFilesIn(userFolder) ? userFolder : startDir;
}

}  // namespace kelvo
