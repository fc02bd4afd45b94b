#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::web {

struct ListenAddress {
    std::string address = "127.0.0.1";
    int port = 0;
};

// "8080", "0.0.0.0:8080" or "[::1]:8080"; the address stays 127.0.0.1 when none is given. Empty
// when the text is none of these or the port is outside lowestPort to 65535.
std::optional<ListenAddress> parseListenAddress(std::string_view value, int lowestPort = 1);

}  // namespace kelvo::web
