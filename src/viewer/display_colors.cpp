/*
 * Converts display colours between QColor and hexadecimal settings text, and reads or writes all
 * five through SettingsStore in the order of the key tables.
 */
#include "viewer/display_colors.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "settings/settings_store.h"

namespace kelvo {

uint32_t colorRef(const QColor& color) {
    // QColor(255, 255, 225) packs to 0x00e1ffff, and the top byte stays 0.
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

QColor colorFromRef(uint32_t value) {
    return QColor(static_cast<int>(value & 0xff), static_cast<int>(value >> 8 & 0xff),
                  static_cast<int>(value >> 16 & 0xff));
}

std::optional<QColor> parseStoredColor(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    // The size check keeps text[pos + 1] within range before it is read.
    if (text.size() - pos >= 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        pos += 2;
    uint32_t value = 0;
    bool anyDigit = false;
    for (; pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        // Each digit shifts in four bits. Past eight digits the leading ones fall off the top, and
        // colorFromRef ignores the top byte anyway.
        value = value << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        anyDigit = true;
    }
    // Text after the digits is ignored, so "ff zz" reads as red 255.
    if (!anyDigit) return std::nullopt;
    return colorFromRef(value);
}

std::string formatStoredColor(const QColor& color) {
    char text[16];
    // For example, the default page background is written as 0x00e1ffff.
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(colorRef(color)));
    return text;
}

void readColors(const SettingsStore& settings, DisplayColors& colors) {
    for (const ColorKey& entry : kColorReadOrder) {
        // A missing key reads as empty, which parses to no value and leaves the current colour in
        // place.
        const std::string value = settings.readSetting(kColorsSection, entry.key, "");
        if (std::optional<QColor> color = parseStoredColor(value)) colors.*entry.color = *color;
    }
}

void writeColors(const SettingsStore& settings, const DisplayColors& colors) {
    for (const ColorKey& entry : kColorWriteOrder)
        settings.writeSetting(kColorsSection, entry.key, formatStoredColor(colors.*entry.color));
}

}  // namespace kelvo
