#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/game_reader.h"

namespace kelvo {

// The character set a game file declares in its XML declaration.
enum class TextEncoding : int {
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

// The encoding of a whole file's bytes: the declared one, else UTF-8 when every byte reads as
// UTF-8, else windows-1252.
TextEncoding textEncodingOf(std::string_view fileBytes);

bool isValidUtf8(std::string_view text);
// The length of the valid UTF-8 sequence at text[at]; 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// The text as UTF-8. Control characters other than tab become '?', as they have no glyph.
std::string utf8Text(std::string_view text, TextEncoding encoding);

// The number of characters of a UTF-8 text (its lead bytes).
std::size_t utf8Length(std::string_view text);

// Reads a UTF-8 game one byte per character, so that the model's fixed widths and the pages'
// columns count characters, and turns the composed texts back into UTF-8. ASCII and U+00A0 to
// U+00FF stand as their ISO-8859-1 bytes; up to 32 other characters (a stray byte counts as
// U+FFFD) borrow the bytes 0x80 to 0x9F, which no printable ISO-8859-1 character uses. A game
// with more of them overflows: it is better read as written.
class Utf8AsSingleBytes : public ValueRewriter {
public:
    std::string_view rewrite(std::string_view value, std::string& storage) override;
    // Any other text as rewrite() writes a value: the game's file name, say.
    std::string singleBytes(std::string_view utf8);
    bool overflowed() const { return overflowed_; }
    // A text composed from rewritten values, as UTF-8; control characters other than tab, CR
    // and LF become '?', as utf8Text() writes them.
    std::string utf8(std::string_view text) const;

private:
    static constexpr std::size_t kBorrowed = 0x20;
    char byteFor(char32_t code);

    std::array<char32_t, kBorrowed> borrowed_{};
    std::size_t borrowedCount_ = 0;
    bool overflowed_ = false;
};

}  // namespace kelvo
