/*
 * Splits a listen option into an address and a port: an optional address before the last colon,
 * with IPv6 brackets removed, and a port that must lie between lowestPort and 65535.
 */
#include "web/listen_address.h"

#include <charconv>

namespace kelvo::web {

namespace {

bool parsePort(std::string_view text, int lowestPort, int& port) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be digits: "80a" and "" both fail.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
           port >= lowestPort && port <= 65535;
}

}  // namespace

std::optional<ListenAddress> parseListenAddress(std::string_view value, int lowestPort) {
    ListenAddress listen;
    // The last colon is used so that "[::1]:8080" splits before 8080.
    const std::size_t colon = value.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view address = value.substr(0, colon);
        if (address.size() > 2 && address.front() == '[' && address.back() == ']')
            address = address.substr(1, address.size() - 2);
        // ":8080" and "[]:8080" are refused.
        if (address.empty()) return std::nullopt;
        listen.address = std::string(address);
        value = value.substr(colon + 1);
    }
    if (!parsePort(value, lowestPort, listen.port)) return std::nullopt;
    return listen;
}

}  // namespace kelvo::web
