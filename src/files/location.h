#pragma once

#include <string_view>

namespace kelvo {

// True for an address the program fetches: "http://" or "https://", in letters of any case.
// Anything else, "httpdocs/live.xml" included, is a path.
bool isHttpAddress(std::string_view location);

// True for an "ftp://" address (as written, in small letters): the program neither fetches nor
// watches it, nor reads it as a path; a game named so is never loaded.
bool isFtpAddress(std::string_view location);

}  // namespace kelvo
