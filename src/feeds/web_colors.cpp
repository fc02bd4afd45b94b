/*
 * Computes the WCAG relative luminance of a "#rrggbb" colour and uses it to choose black or white
 * text, whichever contrasts more. writeWebColors emits a "colors" JSON object: the page, back and
 * text colours as given, the home and visitor colours from WebColors, and a readable text colour
 * derived from each of those two.
 */
#include <array>
#include <cmath>
#include <optional>

#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"

namespace kelvo {

namespace {

// The WCAG relative luminance of "#rrggbb", or nothing for any other text.
std::optional<double> luminance(std::string_view color) {
    // Only exactly seven characters led by '#' are parsed, so "#fff" gives nothing.
    if (color.size() != 7 || color[0] != '#') return std::nullopt;
    std::array<double, 3> linear{};
    for (std::size_t i = 0; i < linear.size(); ++i) {
        unsigned value = 0;
        for (char c : color.substr(1 + 2 * i, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        const double channel = value / 255.0;
        // sRGB to linear light: channel 0x80 is 128/255 ≈ 0.502, above 0.03928, so ((0.502 +
        // 0.055) / 1.055)^2.4 ≈ 0.216.
        linear[i] = channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

}  // namespace

std::string readableTextColor(std::string_view color) {
    const std::optional<double> l = luminance(color);
    // A colour that cannot be read gets white text. For white, L = 1 gives 21 against 1, so the
    // text is black.
    if (!l) return "#ffffff";
    // The contrast with black against the contrast with white.
    return (*l + 0.05) / 0.05 >= 1.05 / (*l + 0.05) ? "#000000" : "#ffffff";
}

void writeWebColors(JsonWriter& json, const WebColors& colors) {
    json.key("colors").beginObject().field("page", colors.page);
    json.field("homeBack", colors.homeBack).field("homeText", colors.homeText);
    json.field("visitorBack", colors.visitorBack).field("visitorText", colors.visitorText);
    json.field("home", colors.homeColor()).field("visitor", colors.visitorColor());
    json.field("homeReadable", readableTextColor(colors.homeColor()));
    json.field("visitorReadable", readableTextColor(colors.visitorColor()));
    json.endObject();
}

}  // namespace kelvo
