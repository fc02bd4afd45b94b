// kelvo-serve: the live game for browsers and graphics tools, without windows.

#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "live/termination_signals.h"
#include "serve/serve_log.h"
#include "serve/serve_options.h"
#include "serve/serve_program.h"

namespace {

constexpr int kWrongStart = 2;

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, so that every thread leaves the signals to the waiter.
    kelvo::blockTerminationSignals();
    const std::vector<std::string> arguments = kelvo::commandLineArguments(argc, argv);
    const kelvo::ServeOptions options =
        kelvo::parseServeOptions(std::vector<std::string_view>(arguments.begin(), arguments.end()));
    if (options.status == kelvo::ServeOptions::Status::kHelp) {
        std::printf("%s\n\n%s\n", kelvo::ServeOptions::kUsage, kelvo::ServeOptions::kHelp);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "kelvo-serve: %s (%s)\n", options.description().c_str(),
                     kelvo::ServeOptions::kUsage);
        return kWrongStart;
    }
    QCoreApplication application(argc, argv);
    kelvo::ServeLog log;
    kelvo::ServeProgram program(options, log);
    // Before the start: a signal during a long one ends the program as soon as the loop runs.
    const kelvo::TerminationSignals termination(&application, [] { QCoreApplication::quit(); });
    if (const std::string why = program.start(); !why.empty()) {
        log.line(why);
        return kWrongStart;
    }
    const int status = QCoreApplication::exec();
    program.stop();
    log.line("stopped");
    return status;
}
