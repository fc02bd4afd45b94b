#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// "Kelvo --serve [ADDRESS:]PORT game.xml": the program's own arguments after the serve option.
struct CommandLine {
    bool serve = false;
    std::string address = "127.0.0.1";
    int port = 0;
    std::string firstArgument;  // what the main window takes: "-v", a game file, or empty
    std::string error;          // one line; the program then ends with status 2

    bool ok() const { return error.empty(); }
};

CommandLine parseCommandLine(const std::vector<std::string_view>& args);

}  // namespace kelvo
