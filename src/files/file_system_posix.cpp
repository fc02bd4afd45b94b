/*
 * Implements the file-system layer with POSIX open, stat, flock and madvise. stampOf turns stat
 * data into a FileStamp holding nanosecond modification time, size, device and inode. A replace
 * writes an exclusively created temporary file beside the target, fsyncs it and renames it over
 * the target, so readers see one version or the other. replaceFileAtomically first resolves links
 * and keeps the old permissions, while replaceEntryAtomically replaces the entry itself.
 * writeOutputFile chooses between a replace and a direct write to a FIFO or device. InputFile
 * opens without blocking and retries reads on EINTR.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "files/file_system.h"

namespace kelvo {

namespace {

FileStamp stampOf(const struct stat& info) {
    FileStamp stamp;
    // For example, 1 s and 5 ns gives 1'000'000'005, so two rewrites within the same second still
    // differ.
    stamp.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.size = info.st_size;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    // The defaulted == compares present too, so the all-zero default stamp never equals a stamp
    // read here.
    stamp.present = true;
    return stamp;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        // An interrupted write is retried. A zero-byte write counts as a failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // The trailing '/' is kept so a relative link target can be appended: "a/b" gives "a/", and a
    // bare name gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at; the path itself when it is no link.
std::string linkTarget(std::string path) {
    // The hop count is bounded so a cycle of links ends; after 40 hops the last path reached is
    // returned.
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink does not terminate the string, and a result that fills the buffer may be cut
        // short, so the walk stops at the current path.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        // An absolute target replaces the path. A relative one is taken from the link's folder:
        // "data/x" pointing at "y" continues at "data/y".
        path = target.front() == '/' ? target : folderOf(path) + target;
    }
    return path;
}

// A new file beside path, created exclusively under a name no one can guess and never through a
// link that someone placed there; its descriptor, its name in *temp.
int createTemporaryBeside(const std::string& path, mode_t mode, std::string& temp) {
    std::random_device seed;
    std::mt19937_64 pick((std::uint64_t{seed()} << 32) ^ seed());
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Names look like "scores.json.tmp1234-<random>".
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(pick());
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name clash tries another name; any other error returns -1 at once, with errno
        // set.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAndRename(int fd, const std::string& temp, const std::string& target,
                    std::string_view bytes, const struct stat* keepModeOf) {
    // The permission bits are copied and fsync runs before the rename makes the file visible. Each
    // step runs only if the one before it succeeded.
    const bool written = writeAll(fd, bytes) &&
                         (!keepModeOf || ::fchmod(fd, keepModeOf->st_mode & 07777) == 0) &&
                         ::fsync(fd) == 0;
    // The descriptor is closed whether or not the write succeeded.
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp.c_str(), target.c_str()) == 0) return true;
    // errno from the failed step is kept across unlink so writeOutputFile can report it.
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

// A FIFO, a device or a terminal, written where it is.
bool writeThrough(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes);
    // errno is saved before close, which could overwrite it.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = error;
    return written && closed;
}

}  // namespace

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isHiddenFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the last component counts: "a/.b" is hidden, ".a/b" is not, and neither is a path that
    // ends in '/'.
    return nameStart < path.size() && path[nameStart] == '.';
}

// A file without any write permission is read-only for every user, the superuser included.
bool isWritableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    // The stamp comes from the descriptor actually opened, and the file is closed when file goes
    // out of scope.
    const InputFile file(path);
    return file.stamp();
}

std::optional<FileStamp> entryStamp(const std::string& path) {
    struct stat info {};
    // lstat does not follow a final link, so a link gives nothing.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return stampOf(info);
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
InputFile::InputFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (handle_ < 0) error_ = std::strerror(errno);
}

InputFile::~InputFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool InputFile::isOpen() const {
    return handle_ >= 0;
}

std::optional<FileStamp> InputFile::stamp() const {
    struct stat info {};
    // A FIFO or device, which opens thanks to O_NONBLOCK, gets no stamp here, so readWholeFile
    // refuses it.
    if (handle_ < 0 || ::fstat(static_cast<int>(handle_), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
}

std::int64_t InputFile::read(char* data, std::int64_t size) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), data, static_cast<std::size_t>(size));
        // A read interrupted by a signal is retried; any other error stores its message and
        // returns -1.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = std::strerror(errno);
        return got;
    }
}

bool createFileExclusive(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool createPrivateFile(const std::string& path, std::string_view bytes) {
    // O_EXCL guarantees a new file, so mode 0600 (less the umask) applies and no existing file's
    // mode is taken over.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && written) return true;
    ::unlink(path.c_str());
    return false;
}

// Overwritten in place and then cut to size: truncating first makes the file system flush the
// file when it is closed, which costs milliseconds on every load.
bool overwriteFile(const std::string& path, std::string_view bytes) {
    // There is no O_TRUNC: 10 new bytes over a 100-byte file are followed by an ftruncate to 10.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    return ::close(fd) == 0 && written;
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    // The temporary file is created in the target's folder, so the rename stays within one folder.
    const std::string target = linkTarget(path);
    struct stat old {};
    // When a file exists, the replacement copies its mode; otherwise it keeps 0666 less the umask.
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    std::string temp;
    const int fd = createTemporaryBeside(target, 0666, temp);
    if (fd < 0) return false;
    return writeAndRename(fd, temp, target, bytes, replacing ? &old : nullptr);
}

bool replaceEntryAtomically(const std::string& path, std::string_view bytes) {
    std::string temp;
    // No mode is kept: a link's own entry is replaced by a new file, and its target is left alone.
    const int fd = createTemporaryBeside(path, 0644, temp);
    if (fd < 0) return false;
    return writeAndRename(fd, temp, path, bytes, nullptr);
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* reason) {
    struct stat info {};
    // errno is cleared so that a failure which sets nothing reports EIO instead of a stale error.
    errno = 0;
    // A missing name or a regular file is replaced; anything else that exists is written through.
    const bool replaceable = ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
    const bool written =
        replaceable ? replaceFileAtomically(path, bytes) : writeThrough(path, bytes);
    if (!written && reason != nullptr) *reason = std::strerror(errno != 0 ? errno : EIO);
    return written;
}

bool isSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileLock::FileLock(const std::string& path, Wait wait)
    : handle_(::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666)) {
    const int fd = static_cast<int>(handle_);
    const int how = wait == Wait::kTry ? LOCK_EX | LOCK_NB : LOCK_EX;
    int locked = -1;
    // A wait interrupted by a signal is retried. With kTry, a lock held elsewhere fails at once
    // and ends the loop.
    while (fd >= 0 && (locked = ::flock(fd, how)) != 0 && errno == EINTR) {
    }
    // Without the lock the descriptor is closed and handle_ becomes -1, so held() is false.
    if (fd >= 0 && locked != 0) {
        ::close(fd);
        handle_ = -1;
    }
}

FileLock::~FileLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool FileLock::held() const {
    return handle_ >= 0;
}

void adviseLargeBuffer(void* bytes, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    // Only whole 2 MiB-aligned blocks are advised. A 5 MiB buffer starting 1 MiB past an alignment
    // covers offsets 2 to 6 MiB, which is two huge pages.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    // The pages are about to be written: mapping them in one call costs far less than a fault
    // each. Kernels before 5.14 refuse the advice, and the pages then fault in as usual.
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t pagesFrom = (start + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t pagesTo = (start + size) & ~(kPage - 1);
    // The call is made only when there are more than 16 whole pages.
    if (pagesTo > pagesFrom + 16 * kPage)
        (void)::madvise(reinterpret_cast<void*>(pagesFrom), pagesTo - pagesFrom,
                        MADV_POPULATE_WRITE);
#endif
#else
    (void)bytes;
    (void)size;
#endif
}

void releaseBufferPages(void* bytes, std::size_t size) {
    // Only whole pages inside the range are released, so bytes sharing a page with data outside it
    // are left intact.
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (start + size) & ~(pageSize - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

std::int64_t currentProcessId() {
    return ::getpid();
}

// POSIX streams do no newline translation.
void useBinaryStandardStreams() {}

void failWritesToClosedPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // argv[0] is skipped when present; argc 0 gives an empty list.
    return {argv + std::min(argc, 1), argv + argc};
}

}  // namespace kelvo
