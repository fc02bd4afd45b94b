#pragma once

#include <string_view>

namespace kelvo {

// True for an address the program fetches: "http://" or "https://", in letters of any case.
// Anything else, "httpdocs/live.xml" included, is a path.
bool isHttpAddress(std::string_view location);

}  // namespace kelvo
