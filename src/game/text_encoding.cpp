/*
 * Works out a game file's text encoding and turns its bytes into UTF-8. A byte-order mark or an
 * XML declaration decides first; otherwise the bytes are tested as UTF-8, falling back to
 * windows-1252. Control characters become '?'. Utf8AsSingleBytes goes the other way, giving one
 * byte per character: ASCII and 0xa0..0xff stay themselves, and other code points borrow slots
 * 0x80.. in the order first seen. Only the object that gave out the slots can turn such bytes back
 * into UTF-8.
 */
#include "game/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "files/file_system.h"

namespace kelvo {

namespace {

// An XML declaration lies within a file's first bytes.
constexpr std::size_t kDeclarationBytes = 256;

// windows-1252's characters at 0x80..0x9f; 0 where the code page leaves a byte undefined.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// Standard UTF-8 in one to four bytes; 0xe9 becomes 0xc3 0xa9.
void appendCodePoint(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// C0 controls other than tab, LF and CR, plus DEL.
bool isControl(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
}

// The length of the valid UTF-8 sequence at text[at], or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Leads 0x80..0xc1 are refused, being continuation bytes or overlong two-byte leads, as are
    // leads above 0xf4.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xc2 ? 0
                               : lead < 0xe0 ? 2
                               : lead < 0xf0 ? 3
                               : lead < 0xf5 ? 4
                                             : 0;
    // A sequence cut short by the end of the text is invalid.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    return length;
}

// The code point of the valid sequence of length bytes at text[at].
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t length) {
    // The payload bits of the lead byte, indexed by sequence length; index 0 is unused.
    constexpr std::array<unsigned, 5> kLeadBits = {0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t code = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    return code;
}

std::string fromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            appendCodePoint(0xfffd, out);  // a stray byte in a file that says it is UTF-8
            ++at;
            continue;
        }
        // Only single bytes can be controls, since any multi-byte lead is at least 0xc2.
        out += isControl(static_cast<unsigned char>(text[at])) ? std::string_view("?")
                                                               : text.substr(at, length);
        at += length;
    }
    return out;
}

std::string fromSingleByte(std::string_view text, bool windows1252) {
    std::string out;
    // The extra eighth leaves room for characters that grow to two or three bytes.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte;
        // Bytes 0xa0..0xff keep their own code point. For 0x80..0x9f, Latin-1 gives nothing and
        // windows-1252 takes the table, where undefined slots become '?'.
        if (byte >= 0x80 && byte < 0xa0) code = windows1252 ? kWindows1252High[byte - 0x80] : 0;
        if (isControl(byte) || (byte >= 0x80 && code == 0) ||
            (byte >= 0x80 && byte < 0xa0 && code < 0xa0))
            code = '?';
        appendCodePoint(code, out);
    }
    return out;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

TextEncoding declaredEncoding(std::string_view fileStart) {
    if (fileStart.starts_with("\xef\xbb\xbf")) return TextEncoding::kUtf8;
    if (!fileStart.starts_with("<?xml")) return TextEncoding::kUndeclared;
    // Without "?>" the whole start is searched.
    const std::string_view declaration = fileStart.substr(0, fileStart.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return TextEncoding::kUndeclared;
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return TextEncoding::kUndeclared;
    // The value must close with the same quote that opened it.
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return TextEncoding::kUndeclared;
    const std::string name = lowered(declaration.substr(open + 1, close - open - 1));
    // Names are compared lower-cased: encoding='ISO-8859-1' gives kLatin1.
    if (name == "utf-8" || name == "utf8") return TextEncoding::kUtf8;
    if (name == "iso-8859-1" || name == "latin1" || name == "iso8859-1" || name == "latin-1")
        return TextEncoding::kLatin1;
    if (name == "windows-1252" || name == "cp1252") return TextEncoding::kWindows1252;
    return TextEncoding::kUndeclared;
}

TextEncoding fileEncoding(const std::string& path) {
    // Reads only the declaration bytes, so an undeclared file stays kUndeclared here, unlike
    // textEncodingOf.
    return declaredEncoding(readFileStart(path, kDeclarationBytes));
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    return sequenceLength(text, at);
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

TextEncoding textEncodingOf(std::string_view fileBytes) {
    const TextEncoding declared = declaredEncoding(fileBytes.substr(0, kDeclarationBytes));
    if (declared != TextEncoding::kUndeclared) return declared;
    // Pure ASCII passes the UTF-8 test, so it counts as UTF-8.
    return isValidUtf8(fileBytes) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
}

std::string utf8Text(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::kUtf8:
            return fromUtf8(text);
        case TextEncoding::kLatin1:
            return fromSingleByte(text, false);
        case TextEncoding::kWindows1252:
            return fromSingleByte(text, true);
        case TextEncoding::kUndeclared:
            break;
    }
    // Undeclared text follows the same rule as textEncodingOf.
    return isValidUtf8(text) ? fromUtf8(text) : fromSingleByte(text, true);
}

std::size_t utf8Length(std::string_view text) {
    // Counts bytes that are not continuation bytes, which is the code point count for valid UTF-8.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// All-ASCII text comes back unchanged without touching storage; otherwise the result points into
// storage and lasts only while storage is unchanged.
std::string_view Utf8AsSingleBytes::rewrite(std::string_view value, std::string& storage) {
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(value.begin(), value.end(), ascii)) return value;
    storage = singleBytes(value);
    return storage;
}

std::string Utf8AsSingleBytes::singleBytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = sequenceLength(utf8, at);
        // An invalid byte becomes U+FFFD, which then takes a slot like any other.
        out += byteFor(length == 0 ? char32_t{0xfffd} : codePointAt(utf8, at, length));
        at += length == 0 ? 1 : length;
    }
    return out;
}

// A repeated code point reuses its slot: the first borrowed code point gets 0x80, a second
// distinct one 0x81, and the first again gets 0x80. Once kBorrowed slots are taken, new ones give
// '?' and set overflowed_.
char Utf8AsSingleBytes::byteFor(char32_t code) {
    if (code < 0x80 || (code >= 0xa0 && code <= 0xff)) return static_cast<char>(code);
    const auto end = borrowed_.begin() + static_cast<std::ptrdiff_t>(borrowedCount_);
    auto found = std::find(borrowed_.begin(), end, code);
    if (found == end) {
        if (borrowedCount_ == kBorrowed) {
            overflowed_ = true;
            return '?';
        }
        *found = code;
        ++borrowedCount_;
    }
    return static_cast<char>(0x80 + (found - borrowed_.begin()));
}

// Bytes 0x80..0x9f past the borrowed count become '?'; other bytes are read as Latin-1.
std::string Utf8AsSingleBytes::utf8(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte;
        if (byte >= 0x80 && byte < 0xa0)
            code = byte - 0x80u < borrowedCount_ ? borrowed_[byte - 0x80u] : char32_t{'?'};
        if (isControl(byte)) code = '?';
        appendCodePoint(code, out);
    }
    return out;
}

}  // namespace kelvo
