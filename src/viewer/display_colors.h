#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

class SettingsStore;

// The viewer's five display colours (their settings keys are in the tables below).
struct DisplayColors {
    QColor pageBack{255, 255, 225};
    QColor visitorBack{235, 235, 235};
    QColor visitorText{0, 0, 128};
    QColor homeBack{235, 235, 235};
    QColor homeText{128, 0, 0};

    friend bool operator==(const DisplayColors&, const DisplayColors&) = default;
};

// One colour's settings key and where it lives in DisplayColors.
struct ColorKey {
    const char* key;
    QColor DisplayColors::*color;
};

constexpr const char* kColorsSection = "Colors";

// The order in which activation reads the keys.
inline constexpr std::array<ColorKey, 5> kColorReadOrder{{
    {"ColorPageback", &DisplayColors::pageBack},
    {"ColorVback", &DisplayColors::visitorBack},
    {"ColorVtext", &DisplayColors::visitorText},
    {"ColorHback", &DisplayColors::homeBack},
    {"ColorHtext", &DisplayColors::homeText},
}};

// The order in which the colours window stores them.
inline constexpr std::array<ColorKey, 5> kColorWriteOrder{{
    {"ColorPageback", &DisplayColors::pageBack},
    {"ColorHback", &DisplayColors::homeBack},
    {"ColorHtext", &DisplayColors::homeText},
    {"ColorVback", &DisplayColors::visitorBack},
    {"ColorVtext", &DisplayColors::visitorText},
}};

// A stored colour is a 32-bit value with red in the low byte, green next, then blue.
uint32_t colorRef(const QColor& color);
QColor colorFromRef(uint32_t value);

// A stored value read as a hexadecimal number, with or without "0x", in either case of letters;
// no value when it is blank or holds no hexadecimal digit.
std::optional<QColor> parseStoredColor(std::string_view text);
// "0x" and eight lower-case hexadecimal digits.
std::string formatStoredColor(const QColor& color);

// Replaces each colour whose stored value is not blank.
void readColors(const SettingsStore& settings, DisplayColors& colors);
void writeColors(const SettingsStore& settings, const DisplayColors& colors);

}  // namespace kelvo
