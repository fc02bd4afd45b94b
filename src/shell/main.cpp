#include <QApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo_application.h"
#include "serve_option.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const kelvo::CommandLine line =
        kelvo::parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!line.ok()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        return 2;
    }
    kelvo::KelvoApplication kelvo(line.firstArgument);
    if (line.serve) kelvo.serveFromCommandLine(line.address, line.port);
    if (!kelvo.start()) return 1;
    return application.exec();
}
