/*
 * Reads and writes a window placement as four comma-separated decimal integers. parsePlacement
 * calls readNumber once per field, which moves the view past each number it reads. A missing comma
 * or number ends the loop, and the fields it did not reach keep 0.
 */
#include "settings/placement.h"

#include <climits>
#include <cstdio>

namespace kelvo {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One number the way a "%d" conversion reads it: white space, a sign, at least one digit.
// Out-of-range values are held at the int limits.
std::optional<int> readNumber(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    long long value = 0;
    // Digits are still consumed after the value passes INT_MAX, so the whole number leaves the
    // text. The cap also keeps value*10+9 far inside long long.
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    text.remove_prefix(i);
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string formatPlacement(int top, int left, int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", top, left, width, height);
    return text;
}

std::optional<Placement> parsePlacement(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // A number must follow its comma directly or after white space, so "10,20,x" gives 10,
            // 20, 0, 0.
            if (text.empty() || text.front() != ',') break;
            text.remove_prefix(1);
        }
        const auto number = readNumber(text);
        if (!number) break;
        numbers[i] = *number;
    }
    return Placement{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace kelvo
