#include "serve_option.h"

#include <charconv>

namespace kelvo {

namespace {

constexpr std::string_view kServe = "--serve";

bool parsePort(std::string_view text, int& port) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && port >= 1 &&
           port <= 65535;
}

// "8080", "0.0.0.0:8080" or "[::1]:8080".
bool parseServeValue(std::string_view value, CommandLine& line) {
    const std::size_t colon = value.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view address = value.substr(0, colon);
        if (address.size() > 2 && address.front() == '[' && address.back() == ']')
            address = address.substr(1, address.size() - 2);
        if (address.empty()) return false;
        line.address = std::string(address);
        value = value.substr(colon + 1);
    }
    return parsePort(value, line.port);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine line;
    if (args.empty() || args[0] != kServe) {
        if (!args.empty()) line.firstArgument = std::string(args[0]);
        return line;
    }
    line.serve = true;
    if (args.size() < 2 || !parseServeValue(args[1], line)) {
        line.error = "usage: Kelvo --serve [ADDRESS:]PORT game.xml";
        return line;
    }
    if (args.size() > 2) line.firstArgument = std::string(args[2]);
    return line;
}

}  // namespace kelvo
