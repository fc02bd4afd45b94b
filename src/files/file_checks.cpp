/*
 * Small checks over the file-system layer: a data path with trailing blanks cut, an existence test
 * that skips hidden files, and a stamp comparison that stores the new stamp.
 */
#include "files/file_checks.h"

#include <optional>

namespace kelvo {

std::string dataPath(std::string_view name) {
    std::string path = "./" + std::string(name);
    // An all-blank name leaves "./".
    path.erase(path.find_last_not_of(' ') + 1);
    return path;
}

bool fileExists(const std::string& path) {
    return isRegularFile(path) && !isHiddenFile(path);
}

bool fileStampChanged(const std::string& path, FileStamp& stamp) {
    const std::optional<FileStamp> current = fileStamp(path);
    if (!current || *current == stamp) return false;
    stamp = *current;
    return true;
}

}  // namespace kelvo
