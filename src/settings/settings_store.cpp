#include "settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvo {

namespace {

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An exclusive advisory lock held from the read to the rename, so that two copies of the program
// writing different keys at once lose neither. It lives on a lock file of its own: the settings
// file is replaced by every write, and a lock on a replaced file would guard nothing.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666)) {
        int locked = -1;
        while (fd_ >= 0 && (locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (fd_ >= 0 && locked != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string temporaryPrefix(const std::string& path) {
    return path + ".tmp";
}

// Writes a sibling temporary file and renames it over path, so a reader sees either the old file
// or the new one, never a half-written one, also after a crash or on a full disk. A replaced file
// keeps its permissions; a new one gets the usual ones.
bool replaceFile(const std::string& path, std::string_view bytes, const struct stat* old) {
    const std::string temp = temporaryPrefix(path) + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes) && (!old || ::fchmod(fd, old->st_mode & 07777) == 0) &&
                         ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

// A file without any write permission is read-only for every user, the superuser included.
bool isWritable(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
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
bool isTemporaryOf(const std::filesystem::path& file, const std::string& prefix) {
    const std::string name = file.string();
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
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
    struct stat info {};
    const bool exists = ::stat(path_.c_str(), &info) == 0;
    std::string text;
    // Never replace a file that could not be read: its other settings would be lost.
    if (exists && (!isWritable(path_, info) || !readWholeFile(path_, text))) return;
    replaceFile(path_, withSetting(text, section, key, value), exists ? &info : nullptr);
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
