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
    enum class Status { kValid, kInvalid };
    Status status = Status::kValid;
    std::string error;  // kInvalid: one line; the program then ends with status 2

    explicit operator bool() const { return status == Status::kValid; }
    std::string description() const { return status == Status::kValid ? "valid" : error; }
};

CommandLine parseCommandLine(const std::vector<std::string_view>& args);

}  // namespace kelvo
