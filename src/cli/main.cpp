// kelvo-text: loads a game as the viewer does and prints the viewer's texts.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"
#include "files/file_system.h"

namespace {

constexpr int kCannotWrite = 2;

// The bytes on standard output; false, with errno set, when any of them did not get there.
bool writeStandardOutput(const std::string& bytes) {
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    kelvo::useBinaryStandardStreams();
    kelvo::failWritesToClosedPipes();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    kelvo::cli::RunOutput run = kelvo::cli::runKelvoText(args);
    if (!writeStandardOutput(run.out)) {
        run.err += std::string("kelvo-text: cannot write standard output: ") +
                   std::strerror(errno != 0 ? errno : EIO) + "\n";
        run.status = kCannotWrite;
    }
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    std::fflush(stderr);
    // Ends without taking the model and texts apart: the system takes the memory back at once.
    std::_Exit(run.status);
}
