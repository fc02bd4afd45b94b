/*
 * Turns texts into the escaped forms of HTML, XML, JSON and CSV, and turns stray bytes into UTF-8.
 * Each writer walks the text byte by byte: a multi-byte UTF-8 character is copied whole through
 * appendUtf8Character, and any other byte is handled alone, where a byte of 0x80 or above counts
 * as a Latin-1 character. HTML and XML share one loop driven by a 256-entry table of byte classes
 * built at compile time, and differ only in how control characters are written. JsonWriter writes
 * a compact document and keeps one flag that says whether the next item needs a comma.
 */
#include "feeds/format_writers.h"

#include <array>

#include "game/text_encoding.h"

namespace kelvo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// A Latin-1 byte as UTF-8: one byte below 0x80, else two; 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29
// = 0xA9.
void appendCodePoint(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
}

// Two lowercase hex digits, so byte 0xE9 is written as "&#xe9;".
void appendCharRef(std::string& out, unsigned char byte) {
    out += "&#x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    out += ';';
}

enum class Markup : unsigned char { kPlain, kEntity, kCharRef, kDrop };

// How markup (HTML and XML) writes each byte.
constexpr std::array<Markup, 256> markupClasses(bool dropControls) {
    std::array<Markup, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // CR, LF and tab are classed before the control test, so XML keeps them as character
        // references, while the other controls below 0x20 and 0x7F are dropped in XML and
        // referenced in HTML.
        if (c >= 0x80 || c == '\r' || c == '\n' || c == '\t')
            table[c] = Markup::kCharRef;
        else if (c < 0x20 || c == 0x7F)
            table[c] = dropControls ? Markup::kDrop : Markup::kCharRef;
        else if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
            table[c] = Markup::kEntity;
        else
            table[c] = Markup::kPlain;
    }
    return table;
}

constexpr auto kHtmlClasses = markupClasses(false);
constexpr auto kXmlClasses = markupClasses(true);

// Only bytes classed kEntity reach this, so the default case is the apostrophe.
void appendEntity(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += "&#39;";
            break;
    }
}

// A UTF-8 character beyond ASCII at text[at] is written as it is; its length, else 0.
std::size_t appendUtf8Character(std::string& out, std::string_view text, std::size_t at) {
    // The caller handles the byte itself whenever this returns 0: always for ASCII, and whenever
    // the sequence length found here is 0.
    if (static_cast<unsigned char>(text[at]) < 0x80) return 0;
    const std::size_t length = utf8SequenceLength(text, at);
    out += text.substr(at, length);
    return length;
}

void appendMarkup(std::string& out, std::string_view text, const std::array<Markup, 256>& classes) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t length = appendUtf8Character(out, text, at)) {
            // Less one, because the loop's own increment takes the last step.
            at += length - 1;
            continue;
        }
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        switch (classes[byte]) {
            case Markup::kPlain:
                out += c;
                break;
            case Markup::kEntity:
                appendEntity(out, c);
                break;
            case Markup::kCharRef:
                appendCharRef(out, byte);
                break;
            case Markup::kDrop:
                break;
        }
    }
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t length = appendUtf8Character(out, text, at)) {
            at += length - 1;
            continue;
        }
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view text) {
    appendMarkup(out, text, kHtmlClasses);
}

void appendXmlText(std::string& out, std::string_view text) {
    appendMarkup(out, text, kXmlClasses);
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t length = appendUtf8Character(out, text, at))
            at += length - 1;
        else
            appendCodePoint(out, static_cast<unsigned char>(text[at]));
    }
    return out;
}

void appendCsvField(std::string& out, std::string_view text) {
    // The test runs on the raw text; the conversion only adds bytes at or above 0x80, so it cannot
    // bring in a comma, quote or line break.
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quoted) {
        out += latin1ToUtf8(text);
        return;
    }
    out += '"';
    for (char c : latin1ToUtf8(text)) {
        // Quotes inside a quoted field are doubled: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Writes the comma owed by the previous finished value and clears the flag, so the first item
// after an opening bracket or a key gets none.
void JsonWriter::separate() {
    if (needComma_) out_ += ',';
    needComma_ = false;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

// separate leaves the flag clear, so the value that follows the key gets no comma; the writer does
// not check nesting, so callers pair each key with one value and each begin with its end.
JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendJsonString(out_, name);
    out_ += ':';
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendJsonString(out_, text);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    needComma_ = true;
    return *this;
}

// Goes through raw, so null is separated and flagged like any other value.
JsonWriter& JsonWriter::null() {
    return raw("null");
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    needComma_ = true;
    return *this;
}

}  // namespace kelvo
