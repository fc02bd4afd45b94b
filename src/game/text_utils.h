#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// In-place helpers on zero-terminated 8-bit texts; "blank" is the space character only.
// The caller provides room for width characters and the terminating zero.
void rtrim(char* text);
bool isBlank(const char* text);
bool isBlank(std::string_view text);
void padRight(char* text, std::size_t width, char fill);
void blankFill(char* text, std::size_t width);
void centerIn(char* text, std::size_t width);
void trimBoth(char* text);
bool isAllZero(const void* bytes, std::size_t n);

// std::string forms of the same helpers, for composing page texts.
std::string rtrimmed(std::string_view text);
std::string paddedRight(std::string_view text, std::size_t width, char fill);
std::string centered(std::string_view text, std::size_t width);

// The standard decimal conversion: leading white space, an optional sign, digits up to the first
// other character; 0 when there are none. Values beyond 32 bits are held at the nearest limit.
int32_t toInt(std::string_view text);
// The same reading from the start of text: the number of characters read, 0 (value untouched)
// when no digit was found.
std::size_t scanInt(std::string_view text, int32_t& value);

// Decodes the XML references of an attribute value ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
// "&#39;", "&#x27;"), repeating until nothing changes, so "&amp;lt;" gives "<". A numeric
// reference whose code is not 1 to 255 is left as written.
std::string decodeEntities(std::string_view text);

// The CRs and LFs of text that are not one CR LF pair.
std::size_t loneLineEnds(std::string_view text);

// The text as lines each ended by CR LF, the form the readers scan: a lone CR or LF becomes CR LF.
// Text whose line ends are all CR LF is returned as it is; otherwise the result is built in copy.
std::string_view asCrLfLines(std::string_view bytes, std::string& copy);

}  // namespace kelvo
