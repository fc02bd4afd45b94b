#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_system.h"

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

// The data directory (the current directory) joined with name, trailing blanks removed.
std::string dataPath(std::string_view name);

// True for a regular file that is not hidden, not a directory, FIFO or device.
bool fileExists(const std::string& path);

// True when the file can be opened and its stamp differs from stamp, which then takes it; a file
// that cannot be opened counts as unchanged.
bool fileStampChanged(const std::string& path, FileStamp& stamp);

// True for an address the program fetches: "http://" or "https://", in letters of any case.
// Anything else, "httpdocs/live.xml" included, is a path.
bool isHttpAddress(std::string_view location);

// Writes a sibling temporary file and renames it over path, so that a reader sees the old bytes or
// the new ones, never an empty or half-written file. A replaced file keeps its permissions; a
// symbolic link keeps pointing at the file it named, which is the one replaced.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Appends to a vector that may grow to megabytes: the capacity doubles as usual, and a large new
// buffer is advised huge pages before the elements move in.
template <typename T>
void appendLarge(std::vector<T>& items, T item) {
    if (items.size() == items.capacity()) {
        std::vector<T> bigger;
        const std::size_t capacity = items.capacity() < 8 ? 8 : items.capacity() * 2;
        bigger.reserve(capacity);
        adviseLargeBuffer(bigger.data(), capacity * sizeof(T));
        bigger.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.swap(bigger);
    }
    items.push_back(std::move(item));
}

// The text as lines each ended by CR LF, the form the readers scan: a lone CR or LF becomes CR LF.
// Text whose line ends are all CR LF is returned as it is; otherwise the result is built in copy.
std::string_view asCrLfLines(std::string_view bytes, std::string& copy);

}  // namespace kelvo
