#pragma once

#include <string>
#include <string_view>

namespace kelvo {

// The character set a game file declares in its XML declaration.
enum class TextEncoding {
    kUndeclared,  // nothing declared: UTF-8 where the text is valid UTF-8, else windows-1252
    kLatin1,
    kWindows1252,
    kUtf8,
};

// The encoding named by the XML declaration at the start of a file; kUndeclared when there is
// none or it names a character set not known here.
TextEncoding declaredEncoding(std::string_view fileStart);

// The encoding a game file declares, read from its first bytes; kUndeclared when the file cannot
// be read.
TextEncoding fileEncoding(const std::string& path);

// The text as UTF-8. Control characters other than tab become '?', as they have no glyph.
std::string utf8Text(std::string_view text, TextEncoding encoding);

// The number of characters of a UTF-8 text (its lead bytes).
std::size_t utf8Length(std::string_view text);

}  // namespace kelvo
