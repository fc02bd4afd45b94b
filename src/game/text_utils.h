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
// other character; 0 when there are none.
int32_t toInt(std::string_view text);

// Decodes the XML references of an attribute value, repeating until nothing changes.
std::string decodeEntities(std::string_view text);

// The data directory (the current directory) joined with name.
std::string dataPath(std::string_view name);

bool fileExists(const std::string& path);

// The last-write stamp of a file: full-resolution modification time and size. All zero never
// equals a file's stamp.
struct FileStamp {
    int64_t modifiedNs = 0;
    int64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// True when the file can be opened and its stamp differs from stamp, which then takes it.
bool fileStampChanged(const std::string& path, FileStamp& stamp);

}  // namespace kelvo
