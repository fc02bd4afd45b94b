#include <QApplication>
#include <QStyle>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "live/termination_signals.h"
#include "shell/font_config_loader.h"
#include "shell/kelvo_application.h"
#include "shell/menu_bar_style.h"
#include "shell/serve_option.h"

int main(int argc, char** argv) {
    // Before the toolkit starts its threads, so that no thread dies of these signals.
    kelvo::blockTerminationSignals();
    kelvo::FontConfigLoader fontConfig;
    QApplication application(argc, argv);
    // Loaded while the toolkit connected to the display; done before the first window reads fonts.
    fontConfig.wait();
    // The style the toolkit chose (or -style named), with the menu bar's extension arrow deferred.
    QApplication::setStyle(new kelvo::MenuBarStyle(QApplication::style()->name()));
    const std::vector<std::string> arguments = kelvo::commandLineArguments(argc, argv);
    const kelvo::CommandLine line =
        kelvo::parseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
    if (!line) {
        std::fprintf(stderr, "%s\n", line.description().c_str());
        return 2;
    }
    kelvo::KelvoApplication kelvo(line.firstArgument);
    // Before the start-up, whose messages wait for a person: a signal ends them too.
    const kelvo::TerminationSignals termination(&application, [&kelvo] { kelvo.endCleanly(); });
    if (line.serve) kelvo.serveFromCommandLine(line.address, line.port);
    if (!kelvo.start()) return kelvo.ending() ? 0 : 1;
    return application.exec();
}
