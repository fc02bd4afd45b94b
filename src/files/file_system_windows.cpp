#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include "files/file_system.h"

namespace kelvo {

namespace {

// UTF-8 names; a name that is not valid UTF-8 is taken in the system's code page, as older
// settings files hold them.
std::wstring wide(const std::string& path) {
    for (const UINT codePage : {UINT{CP_UTF8}, UINT{CP_ACP}}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int n = ::MultiByteToWideChar(codePage, flags, path.data(),
                                            static_cast<int>(path.size()), nullptr, 0);
        if (n <= 0 && !path.empty()) continue;
        std::wstring out(static_cast<std::size_t>(n), L'\0');
        ::MultiByteToWideChar(codePage, flags, path.data(), static_cast<int>(path.size()),
                              out.data(), n);
        return out;
    }
    return {};
}

std::string systemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n > 0 && text ? std::string(text, n) : "error " + std::to_string(code);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

HANDLE asHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t fromHandle(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file that another program holds open (a reader, a virus scanner) cannot be renamed over, and
// one being renamed cannot be opened, for a moment: both sides try again for a bounded while.
constexpr int kBusyTries = 200;
constexpr DWORD kBusyPauseMs = 5;

bool isBusy(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

HANDLE openForReading(const std::wstring& path) {
    for (int attempt = 1;; ++attempt) {
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file != INVALID_HANDLE_VALUE || attempt == kBusyTries / 10 || !isBusy(::GetLastError()))
            return file;
        ::Sleep(kBusyPauseMs);
    }
}

HANDLE openForWriting(const std::wstring& path) {
    for (int attempt = 1;; ++attempt) {
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || attempt == kBusyTries || !isBusy(::GetLastError()))
            return file;
        ::Sleep(kBusyPauseMs);
    }
}

bool renameOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (attempt == kBusyTries || !isBusy(::GetLastError())) return false;
        ::Sleep(kBusyPauseMs);
    }
}

// 100-nanosecond intervals since 1601, as nanoseconds.
int64_t nanoseconds(const FILETIME& time) {
    const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    return static_cast<int64_t>(ticks) * 100;
}

int64_t sizeOf(DWORD high, DWORD low) {
    return static_cast<int64_t>((uint64_t{high} << 32) | low);
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data;
}

bool isFileData(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &put, nullptr) || put == 0) return false;
        bytes.remove_prefix(put);
    }
    return true;
}

}  // namespace

bool pathExists(const std::string& path) {
    return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isRegularFile(const std::string& path) {
    const auto data = attributes(path);
    return data && isFileData(*data);
}

bool isHiddenFile(const std::string& path) {
    const auto data = attributes(path);
    return data && (data->dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

bool isWritableFile(const std::string& path) {
    const auto data = attributes(path);
    return data && isFileData(*data) && (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    const auto data = attributes(path);
    if (!data || !isFileData(*data)) return std::nullopt;
    const InputFile file(path);
    return file.stamp();
}

// The attributes of a link or junction are its own: it is a reparse point.
std::optional<FileStamp> entryStamp(const std::string& path) {
    const auto data = attributes(path);
    if (!data || !isFileData(*data) || (data->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return std::nullopt;
    return fileStamp(path);
}

// Shared for reading, writing and deleting, so the scoring program and other copies of Kelvo can
// replace the file while it is read. Folders open too (backup semantics) and are refused by
// stamp().
InputFile::InputFile(const std::string& path) : handle_(fromHandle(openForReading(wide(path)))) {
    if (!isOpen()) error_ = systemMessage(::GetLastError());
}

InputFile::~InputFile() {
    if (isOpen()) ::CloseHandle(asHandle(handle_));
}

bool InputFile::isOpen() const {
    return asHandle(handle_) != INVALID_HANDLE_VALUE;
}

std::optional<FileStamp> InputFile::stamp() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!isOpen() || ::GetFileType(asHandle(handle_)) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(asHandle(handle_), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.modifiedNs = nanoseconds(info.ftLastWriteTime);
    stamp.size = sizeOf(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.present = true;
    return stamp;
}

std::int64_t InputFile::read(char* data, std::int64_t size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(size, 1 << 30));
    DWORD got = 0;
    if (!::ReadFile(asHandle(handle_), data, chunk, &got, nullptr)) {
        error_ = systemMessage(::GetLastError());
        return -1;
    }
    return got;
}

bool createFileExclusive(const std::string& path) {
    const HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

// The user's own profile folders already keep other users out.
bool createPrivateFile(const std::string& path, std::string_view bytes) {
    if (!createFileExclusive(path)) return false;
    if (overwriteFile(path, bytes)) return true;
    removeFile(path);
    return false;
}

// The work copy: a program that opened it without sharing (an editor, a backup) holds it for a
// moment only, so the write waits for it as a replace does.
bool overwriteFile(const std::string& path, std::string_view bytes) {
    const HANDLE file = openForWriting(wide(path));
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = writeAll(file, bytes) && ::SetEndOfFile(file);
    return ::CloseHandle(file) && written;
}

// A rename within one folder: readers see the old file or the new one, never neither, which
// ReplaceFileW (a rename to a backup and a rename back) cannot promise.
bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
    const std::wstring target = wide(path);
    // Created new under a name no one can guess: never a file or link someone placed there.
    std::random_device seed;
    const std::wstring temp = target + L".tmp" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring((std::uint64_t{seed()} << 32) ^ seed());
    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = writeAll(file, bytes) && ::FlushFileBuffers(file);
    const bool closed = ::CloseHandle(file);
    const bool replaced = written && closed && renameOver(temp, target);
    if (!replaced) ::DeleteFileW(temp.c_str());
    return replaced;
}

// Windows replaces a link's own entry on a rename, and a new file takes the folder's permissions.
bool replaceEntryAtomically(const std::string& path, std::string_view bytes) {
    return replaceFileAtomically(path, bytes);
}

bool removeFile(const std::string& path) {
    return ::DeleteFileW(wide(path).c_str()) != 0;
}

// A device (NUL, CON, a pipe) or a folder is opened where it is; a folder then fails to open.
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string* reason) {
    const auto data = attributes(path);
    bool written = false;
    if (!data || isFileData(*data)) {
        written = replaceFileAtomically(path, bytes);
    } else {
        const HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        written = file != INVALID_HANDLE_VALUE && writeAll(file, bytes);
        const DWORD error = ::GetLastError();
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        ::SetLastError(error);
    }
    if (!written && reason != nullptr) *reason = systemMessage(::GetLastError());
    return written;
}

bool isSameFile(const std::string& a, const std::string& b) {
    const auto identity = [](const std::string& path) -> std::optional<std::array<DWORD, 3>> {
        const HANDLE file = openForReading(wide(path));
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = ::GetFileInformationByHandle(file, &info) != 0;
        ::CloseHandle(file);
        if (!known) return std::nullopt;
        return std::array<DWORD, 3>{info.dwVolumeSerialNumber, info.nFileIndexHigh,
                                    info.nFileIndexLow};
    };
    const auto first = identity(a);
    return first && first == identity(b);
}

FileLock::FileLock(const std::string& path, Wait wait)
    : handle_(fromHandle(::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (!held()) return;
    OVERLAPPED whole{};
    const DWORD how =
        LOCKFILE_EXCLUSIVE_LOCK | (wait == Wait::kTry ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (!::LockFileEx(asHandle(handle_), how, 0, MAXDWORD, MAXDWORD, &whole)) {
        ::CloseHandle(asHandle(handle_));
        handle_ = fromHandle(INVALID_HANDLE_VALUE);
    }
}

FileLock::~FileLock() {
    if (held()) ::CloseHandle(asHandle(handle_));
}

bool FileLock::held() const {
    return asHandle(handle_) != INVALID_HANDLE_VALUE;
}

void adviseLargeBuffer(void*, std::size_t) {}

void releaseBufferPages(void*, std::size_t) {}

std::int64_t currentProcessId() {
    return ::GetCurrentProcessId();
}

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    wchar_t** wideArguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wideArguments && i < count; ++i) {
        const int n =
            ::WideCharToMultiByte(CP_UTF8, 0, wideArguments[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(std::max(n, 1)), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wideArguments[i], -1, argument.data(), n, nullptr,
                              nullptr);
        argument.pop_back();  // the terminating zero
        arguments.push_back(std::move(argument));
    }
    ::LocalFree(wideArguments);
    return arguments;
}

void useBinaryStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

// Windows has no SIGPIPE: a write to a closed pipe fails already.
void failWritesToClosedPipes() {}

}  // namespace kelvo
