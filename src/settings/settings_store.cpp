#include "settings/settings_store.h"

#include <chrono>
#include <filesystem>

#include "files/file_system.h"

namespace kelvo {

namespace {

// The temporary files of the atomic replace are named "<settings file>.tmp<process id>".
std::string temporaryPrefix(const std::string& path) {
    return path + ".tmp";
}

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

// "<settings file>.tmp<pid>", as replaceFile names them.
bool isNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<prefix><pid>", as earlier versions named them, or "<prefix><pid>-<random>".
bool isTemporaryOf(const std::filesystem::path& file, const std::string& prefix) {
    const std::string name = file.string();
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    return isNumber(rest.substr(0, dash)) &&
           (dash == std::string_view::npos || isNumber(rest.substr(dash + 1)));
}

bool storable(std::string_view section, std::string_view key, std::string_view value) {
    return isStorableName(section, ']') && isStorableName(key, '=') && isOneLine(value);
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
    if (path_.empty() || !storable(section, key, value)) return;
    // Held from the read to the replace, so two copies writing different keys lose neither. It
    // lives on a file of its own: a lock on the replaced settings file would guard nothing.
    FileLock lock(path_ + ".lock");
    if (lock.held()) writeLocked(section, key, value);
}

void SettingsStore::updateSetting(
    std::string_view section, std::string_view key, std::string_view defaultValue,
    const std::function<std::string(const std::string&)>& update) const {
    const FileLock lock(path_.empty() ? std::string() : path_ + ".lock");
    const std::string value = update(readSetting(section, key, defaultValue));
    if (lock.held() && storable(section, key, value)) writeLocked(section, key, value);
}

void SettingsStore::writeLocked(std::string_view section, std::string_view key,
                                std::string_view value) const {
    const bool exists = pathExists(path_);
    std::string text;
    // Never replace a file that could not be read: its other settings would be lost.
    if (exists && (!isWritableFile(path_) || !readWholeFile(path_, text))) return;
    replaceFileAtomically(path_, withSetting(text, section, key, value));
}

bool SettingsStore::canStore() const {
    return path_.empty() || !pathExists(path_) || isRegularFile(path_);
}

void SettingsStore::removeStaleTemporaries() const {
    constexpr std::chrono::minutes kStaleAfter{1};
    if (path_.empty()) return;
    const FileLock lock(path_ + ".lock");
    if (!lock.held()) return;
    namespace fs = std::filesystem;
    const fs::path settings(path_);
    const std::string prefix = temporaryPrefix(settings.filename().string());
    const fs::path folder = settings.has_parent_path() ? settings.parent_path() : fs::path(".");
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!isTemporaryOf(it->path().filename(), prefix) || !it->is_regular_file(ignored))
            continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored && now - written > kStaleAfter) fs::remove(it->path(), ignored);
    }
}

}  // namespace kelvo
