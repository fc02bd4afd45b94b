#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The program's INI settings file. Section and key names compare without regard to case; a
// missing file, section or key reads as the caller's default. Nothing is cached: every read sees
// what other windows and other copies of the program wrote last.
class SettingsStore {
public:
    // A value comes back with at most this many characters.
    static constexpr std::size_t kValueLimit = 132;

    explicit SettingsStore(std::string path = {}) : path_(std::move(path)) {}

    void setPath(std::string path) { path_ = std::move(path); }
    const std::string& path() const { return path_; }

    std::string readSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const;

    // Stores one key at once and keeps every other line of the file. A write that cannot be done
    // (read-only file or folder, unreadable file, no file at all) is dropped without a word. A
    // symbolic link is written through: its target is replaced.
    void writeSetting(std::string_view section, std::string_view key, std::string_view value) const;

    // Reads one key and stores what update makes of its value, under the same lock as every write,
    // so two copies of the program never both read the value before either stored its successor.
    // Without the lock (a folder that cannot hold it) the value is read and nothing is stored.
    void updateSetting(std::string_view section, std::string_view key,
                       std::string_view defaultValue,
                       const std::function<std::string(const std::string&)>& update) const;

    // Removes the temporary files that writers killed in the middle of a write left beside the
    // settings file: older than a minute, and taken under the lock, so no running writer's file.
    void removeStaleTemporaries() const;

    // False when a folder, a FIFO or a device holds the file's name: no setting can be kept then.
    // A read-only file can be read and counts as usable.
    bool canStore() const;

private:
    void writeLocked(std::string_view section, std::string_view key, std::string_view value) const;

    std::string path_;
};

// The lookup and the edit behind the store, on the text of a file.
std::optional<std::string> findSetting(std::string_view text, std::string_view section,
                                       std::string_view key);
std::string withSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace kelvo
