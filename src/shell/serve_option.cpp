/*
 * Splits the command line into a serve run or a normal start. Only a first argument of exactly
 * "--serve" selects serving, and it then needs a valid listen address as the second argument.
 */
#include "shell/serve_option.h"

#include "web/listen_address.h"

namespace kelvo {

namespace {

constexpr std::string_view kServe = "--serve";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine line;
    if (args.empty() || args[0] != kServe) {
        if (!args.empty()) line.firstArgument = std::string(args[0]);
        return line;
    }
    line.serve = true;
    // With no second argument, "--serve" alone is invalid as well.
    const auto listen = args.size() < 2 ? std::nullopt : web::parseListenAddress(args[1]);
    if (!listen) {
        line.status = CommandLine::Status::kInvalid;
        line.error = "usage: Kelvo --serve [ADDRESS:]PORT game.xml";
        return line;
    }
    line.address = listen->address;
    line.port = listen->port;
    // The game file is optional and stays empty when missing; arguments after it are ignored.
    if (args.size() > 2) line.firstArgument = std::string(args[2]);
    return line;
}

}  // namespace kelvo
