// kelvo-text: loads a game as the viewer does and prints the viewer's texts.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cli/run.h"
#include "files/file_system.h"

int main(int argc, char** argv) {
    kelvo::useBinaryStandardStreams();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const kelvo::cli::RunOutput run = kelvo::cli::runKelvoText(args);
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    std::fflush(stderr);
    // Ends without taking the model and texts apart: the system takes the memory back at once.
    std::_Exit(run.status);
}
