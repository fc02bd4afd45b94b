#include "settings_store.h"

#include "file_system.h"

namespace kelvo {

namespace {

bool isOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == text.npos;
}

// A name that would break the line structure, or read back as a section or a comment, cannot be
// stored as one key.
bool isStorableName(std::string_view name, char closing) {
    const auto first = name.find_first_not_of(" \t");
    return first != name.npos && std::string_view("[;#").find(name[first]) == name.npos &&
           isOneLine(name) && name.find(closing) == name.npos;
}

}  // namespace

std::string SettingsStore::readSetting(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const {
    std::string text;
    if (!path_.empty() && readWholeFile(path_, text)) {
        if (auto value = findSetting(text, section, key)) return std::move(*value);
    }
    return std::string(defaultValue.substr(0, kValueLimit));
}

void SettingsStore::writeSetting(std::string_view section, std::string_view key,
                                 std::string_view value) const {
    if (path_.empty() || !isStorableName(section, ']') || !isStorableName(key, '=') ||
        !isOneLine(value))
        return;
    // Held from the read to the replace, so two copies writing different keys lose neither. It
    // lives on a file of its own: a lock on the replaced settings file would guard nothing.
    FileLock lock(path_ + ".lock");
    if (!lock.held()) return;
    const bool exists = pathExists(path_);
    std::string text;
    // Never replace a file that could not be read: its other settings would be lost.
    if (exists && (!isWritableFile(path_) || !readWholeFile(path_, text))) return;
    replaceFileAtomically(path_, withSetting(text, section, key, value));
}

bool SettingsStore::canStore() const {
    return path_.empty() || !pathExists(path_) || isRegularFile(path_);
}

}  // namespace kelvo
