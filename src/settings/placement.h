#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// A window's stored position and size, in pixels.
struct Placement {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// "top,left,width,height" as four decimal integers without blanks.
std::string formatPlacement(int top, int left, int width, int height);
inline std::string formatPlacement(const Placement& p) {
    return formatPlacement(p.top, p.left, p.width, p.height);
}

// Nothing for an empty or all-blank text. Otherwise the numbers in the order top, left, width,
// height, separated by commas; reading stops at the first character that does not fit, and the
// numbers it does not reach are 0.
std::optional<Placement> parsePlacement(std::string_view text);

}  // namespace kelvo
