#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one place where the program meets the operating system's files. Names are UTF-8 and may use
// "/" or, on Windows, "\" as separator. Nothing here blocks on a FIFO or a device (but
// writeOutputFile, which waits for a FIFO's reader as any writer must), and nothing throws for a
// file's sake.
namespace kelvo {

// Game, season and career files are far smaller; a larger one is refused unread.
inline constexpr std::int64_t kReadLimitBytes = std::int64_t{64} * 1024 * 1024;

// The last-write stamp of a file: full-resolution modification time and size, so a rewrite
// within the same second is seen, and which file it is (device and inode, or volume and file
// index), so a file renamed into place is told from one rewritten in place. The all-zero stamp
// never equals a file's stamp.
struct FileStamp {
    int64_t modifiedNs = 0;
    int64_t size = 0;
    bool present = false;  // set for every stamp read from a file
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// True when both stamps were read from one and the same file, whatever it holds now.
inline bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.present && b.present && a.device == b.device && a.inode == b.inode;
}

// True when anything has that name (a file, a folder, a FIFO), following links.
bool pathExists(const std::string& path);
// True for a regular file, following links; folders, FIFOs and devices are not.
bool isRegularFile(const std::string& path);
// This platform's hidden file: a name beginning with '.' here, the hidden or system attribute on
// Windows.
bool isHiddenFile(const std::string& path);
// True for an existing regular file this user may write.
bool isWritableFile(const std::string& path);
// The stamp of a regular file that can be opened for reading; none for anything else.
std::optional<FileStamp> fileStamp(const std::string& path);
// The stamp of the folder's own entry of that name when it is a regular file; none for a link
// (never followed), a folder or anything else.
std::optional<FileStamp> entryStamp(const std::string& path);

// How a whole-file read ended; true only when every byte was read.
struct ReadResult {
    enum class Status { kRead, kCannotOpen, kNotAFile, kTooLarge, kFailed };
    Status status = Status::kCannotOpen;
    explicit operator bool() const { return status == Status::kRead; }
};

// Reads the whole file, also what was added to it while it was read, up to limit bytes; with the
// system's reason, or why the file was refused, in *reason when asked for.
ReadResult readWholeFile(const std::string& path, std::string& bytes, std::string* reason = nullptr,
                         std::int64_t limit = kReadLimitBytes);
// The first size bytes of a regular file, all of a shorter one; empty when it cannot be read.
std::string readFileStart(const std::string& path, std::size_t size);

// A file open for reading that others may rename, replace or remove meanwhile (they do on
// Windows too): the reader keeps the bytes it opened.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const;
    // Only a regular file; checked on the open file, so it cannot be swapped in between.
    std::optional<FileStamp> stamp() const;
    // Reads up to size bytes into data: the number read, 0 at the end, -1 on an error.
    std::int64_t read(char* data, std::int64_t size);
    const std::string& error() const { return error_; }

private:
    std::intptr_t handle_;
    std::string error_;
};

// Creates an empty file, failing when anything of that name exists already.
bool createFileExclusive(const std::string& path);
// Creates a file only its owner may read or write (mode 0600) holding bytes, flushed to the disk,
// failing when anything of that name exists already: for a secret such as a private key.
bool createPrivateFile(const std::string& path, std::string_view bytes);
// A new empty file of this process in the system's temporary folder; its name, or empty.
std::string createTemporaryFile(std::string_view prefix);
// Writes bytes over the file in place, creating it when missing, and cuts it to their length.
bool overwriteFile(const std::string& path, std::string_view bytes);
// Replaces the file with one holding bytes, so a reader sees the old or the new file, never half a
// file, also after a crash. A symbolic link is followed and its target replaced in the target's own
// folder; a replaced file keeps its permissions.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);
// Replaces the folder's own entry of that name, a link included but never its target, with a new
// file of mode 0644 less the umask: for files handed to others, such as published ones.
bool replaceEntryAtomically(const std::string& path, std::string_view bytes);
bool removeFile(const std::string& path);
// An output the person named: a regular file, or a name not taken yet, is replaced as
// replaceFileAtomically does; anything else (a FIFO, a device, a terminal) cannot be replaced and
// is written through, waiting for a FIFO's reader as every writer does. False, with the system's
// reason in *reason when asked for, when it fails.
bool writeOutputFile(const std::string& path, std::string_view bytes,
                     std::string* reason = nullptr);
// True when both names lead, through any links, to one existing file: the same device and inode
// (on Windows, the same volume and file index), whatever the names.
bool isSameFile(const std::string& a, const std::string& b);

// An exclusive lock on a lock file of its own, created when missing; waits for other holders,
// or, told kTry, is not held when another holds it.
class FileLock {
public:
    enum class Wait { kUntilFree, kTry };
    explicit FileLock(const std::string& path, Wait wait = Wait::kUntilFree);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const;

private:
    std::intptr_t handle_;
};

// Asks the system to back the large buffer [bytes, bytes + size) with huge pages before it is
// first written: a game file of megabytes then costs a few page faults instead of thousands.
// A hint only; it does nothing on a small buffer or where the system has no such pages.
void adviseLargeBuffer(void* bytes, std::size_t size);
// Gives the whole pages inside [bytes, bytes + size) back to the system while the buffer stays
// allocated: they read as zeros afterwards (or, where the system cannot, as they were). For a
// buffer whose bytes are done with before the buffer itself is.
void releaseBufferPages(void* bytes, std::size_t size);

std::int64_t currentProcessId();
// Standard output and error pass bytes as they are (no "\n" to "\r\n" on Windows).
void useBinaryStandardStreams();
// A write to a pipe whose reader has gone fails with an error the program can report, instead of
// ending the program without a word (SIGPIPE).
void failWritesToClosedPipes();
// The program's arguments after its name, as UTF-8: Windows hands main its arguments in the
// system's code page, which cannot hold every file name, so there they come from the wide
// command line.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace kelvo
