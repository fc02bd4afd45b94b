/*
 * Starts a program as a child process, with fork and execv on POSIX or CreateProcessW on Windows.
 * It can give the child its own working folder and temporary folder and send its output and errors
 * to files. A test then waits for it under a time limit. The constructor calls start once. poll
 * reaps a finished child and stores its exit code, after which running() is false. kill ends and
 * reaps the child and sets the status to -1. The destructor kills a child still running. Copying
 * is deleted because the object owns the process handle or pid.
 */
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kelvo::test {

// What to start: the program, its arguments, its folder, its temporary folder and the files that
// take its standard output and error (empty: inherited).
struct ChildCommand {
    // On POSIX passed to execv as is, with no PATH search.
    std::string exe;
    std::vector<std::string> args;
    // Empty keeps the parent's current folder.
    std::string cwd;
    // Empty leaves the inherited TMPDIR, or TMP and TEMP, unchanged.
    std::string tmpDir;
    std::string outPath;
    std::string errPath;
};

// One started program, on Linux and on Windows alike.
class ChildProcess {
public:
    explicit ChildProcess(const ChildCommand& command) { start(command); }
    ~ChildProcess() {
        if (running()) kill();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits up to limit; the exit status, or -1 when it did not end normally in time (then it
    // is killed).
    int waitFor(std::chrono::milliseconds limit) {
        // Polls every 5 ms. If no child was started, running() is false and the initial -1 comes
        // back at once.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running() && !poll()) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status_;
    }
    // True once it ended; never blocks.
    bool ended() { return !running() || poll(); }
    // -1 until the child is reaped after a normal exit.
    int status() const { return status_; }

private:
#ifdef _WIN32
    // The first call only measures the length in wide characters; the second fills a buffer of
    // that size.
    static std::wstring wide(const std::string& text) {
        const int n =
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring out(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
        return out;
    }
    // Wraps the argument in double quotes and escapes embedded quotes with a backslash. Other
    // characters, backslashes included, are copied unchanged.
    static std::wstring quoted(const std::string& arg) {
        std::wstring out = L"\"";
        for (const wchar_t c : wide(arg))
            out += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
        return out + L"\"";
    }
    // The handle is inheritable so the child can write through it; CREATE_ALWAYS truncates an
    // existing file.
    static HANDLE openOutput(const std::string& path) {
        if (path.empty()) return INVALID_HANDLE_VALUE;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        return CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    void start(const ChildCommand& command) {
        std::wstring line = quoted(command.exe);
        for (const std::string& arg : command.args) line += L" " + quoted(arg);
        const HANDLE out = openOutput(command.outPath);
        const HANDLE err = openOutput(command.errPath);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out != INVALID_HANDLE_VALUE ? out : GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = err != INVALID_HANDLE_VALUE ? err : GetStdHandle(STD_ERROR_HANDLE);
        // The child's temporary folder comes from TMP and TEMP, inherited at its start.
        const std::wstring tmp = wide(command.tmpDir);
        // TMP and TEMP of this process are saved, overwritten for the child's start, and restored
        // after CreateProcessW returns, whether or not it succeeded.
        std::vector<std::pair<const wchar_t*, std::wstring>> saved;
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t old[32768] = {};
            GetEnvironmentVariableW(name, old, 32768);
            saved.emplace_back(name, old);
            if (!tmp.empty()) SetEnvironmentVariableW(name, tmp.c_str());
        }
        PROCESS_INFORMATION info{};
        const std::wstring cwd = wide(command.cwd);
        // Handle inheritance must be TRUE, or the redirected output handles would not reach the
        // child.
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           cwd.empty() ? nullptr : cwd.c_str(), &startup, &info)) {
            // Only the process handle is kept for waiting; the thread handle is closed at once.
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
        for (const auto& [name, value] : saved) SetEnvironmentVariableW(name, value.c_str());
        // The child holds its own inherited copies, so the parent closes its handles.
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    }
    bool running() const {
        return process_ != nullptr;
    }
    bool poll() {
        // A zero timeout makes this a non-blocking check.
        if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return false;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        status_ = static_cast<int>(code);
        CloseHandle(process_);
        process_ = nullptr;
        return true;
    }
    void kill() {
        // The exit code given here is never read; status_ becomes -1 below.
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
        status_ = -1;
    }
    HANDLE process_ = nullptr;
#else
    void start(const ChildCommand& command) {
        pid_ = fork();
        // The parent returns here. If fork failed, pid_ stays -1 and running() is false.
        if (pid_ != 0) return;
        // 126 marks a failed chdir, as in the CLI test.
        if (!command.cwd.empty() && chdir(command.cwd.c_str()) != 0) _exit(126);
        if (!command.tmpDir.empty()) setenv("TMPDIR", command.tmpDir.c_str(), 1);
        redirect(command.outPath, 1);
        redirect(command.errPath, 2);
        // execv needs non-const char pointers, so the strings are copied into mutable storage
        // first.
        std::vector<std::string> copies = command.args;
        std::string exe = command.exe;
        // argv[0] is the program path, followed by the arguments and a terminating null.
        std::vector<char*> argv{exe.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only if execv fails.
        _exit(127);
    }
    // Creates or truncates the file with mode 0644 and duplicates it onto descriptor 1 or 2.
    static void redirect(const std::string& path, int stream) {
        if (path.empty()) return;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, stream);
    }
    bool running() const {
        return pid_ > 0;
    }
    bool poll() {
        int wstatus = 0;
        if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return false;
        // A child ended by a signal gets status -1, the same as a killed or timed-out one.
        status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        pid_ = -1;
        return true;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        status_ = -1;
    }
    pid_t pid_ = -1;
#endif
    int status_ = -1;
};

}  // namespace kelvo::test
