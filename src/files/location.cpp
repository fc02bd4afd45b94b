/*
 * Classifies a location text as a web address, whose scheme is matched in any letter case, or as
 * an ftp address, whose scheme must be written in small letters.
 */
#include "files/location.h"

#include <algorithm>
#include <cctype>

namespace kelvo {

bool isHttpAddress(std::string_view location) {
    const auto startsWith = [location](std::string_view prefix) {
        return location.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), location.begin(), [](char p, char c) {
                   return p == std::tolower(static_cast<unsigned char>(c));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

bool isFtpAddress(std::string_view location) {
    return location.starts_with("ftp://");
}

}  // namespace kelvo
