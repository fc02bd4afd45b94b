/*
 * Makes text fit for one log line by writing C0 controls, DEL, C1 controls and bytes that are not
 * UTF-8 as "\xNN". utf8SequenceAt checks the UTF-8 for both isUtf8Text and logText. ServeLog
 * writes each line under a mutex and skips a line equal to the previous one shown.
 */
#include "serve/serve_log.h"

#include <algorithm>
#include <cstdio>

namespace kelvo {

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does (a stray or
// overlong byte, a cut sequence, a surrogate or beyond U+10FFFF).
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    // Lead bytes below 0xc2 are continuation bytes or the start of overlong two-byte forms, and
    // 0xf5 and above would exceed U+10FFFF; 0xe2, for example, starts a 3-byte sequence.
    const std::size_t length = lead < 0xc2   ? 0
                               : lead < 0xe0 ? 2
                               : lead < 0xf0 ? 3
                               : lead < 0xf5 ? 4
                                             : 0;
    // A sequence that would run past the end of the text is cut and gives 0.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
    }
    // The second-byte limits refuse overlong three- and four-byte forms (after e0 and f0),
    // surrogates (ed a0 and above) and code points above U+10FFFF (f4 90 and above).
    if ((lead == 0xe0 && byte(1) < 0xa0) || (lead == 0xed && byte(1) >= 0xa0) ||
        (lead == 0xf0 && byte(1) < 0x90) || (lead == 0xf4 && byte(1) >= 0x90))
        return 0;
    return length;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// U+0080 to U+009F, which some terminals take as commands too.
bool isC1Control(std::string_view text, std::size_t at) {
    // Reads text[at + 1]; it is called only after utf8SequenceAt returned 2, so that byte exists.
    return static_cast<unsigned char>(text[at]) == 0xc2 &&
           static_cast<unsigned char>(text[at + 1]) < 0xa0;
}

void appendEscaped(std::string& out, unsigned char c) {
    char escaped[5];
    // Four characters and the terminator fill the buffer exactly; 0x1b becomes "\x1b".
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
}

}  // namespace

bool isUtf8Text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else if (const std::size_t length = utf8SequenceAt(text, at); length > 0) {
            at += length;
        } else {
            return false;
        }
    }
    return true;
}

std::string logText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (isControl(c)) {
                appendEscaped(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++at;
            continue;
        }
        const std::size_t length = utf8SequenceAt(text, at);
        // An invalid sequence escapes only its lead byte and resumes at the next byte; a C1
        // control escapes both of its bytes, so c2 85 becomes "\xc2\x85".
        if (length == 0 || (length == 2 && isC1Control(text, at))) {
            for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i)
                appendEscaped(out, static_cast<unsigned char>(text[at + i]));
            at += std::max<std::size_t>(length, 1);
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

void ServeLog::line(const std::string& text) {
    const std::string shown = logText(text);
    std::lock_guard lock(mutex_);
    // The comparison is on the escaped text and is made under the lock, so a repeat is dropped
    // even when another thread writes it.
    if (shown == last_) return;
    last_ = shown;
    std::fprintf(out_, "kelvo-serve: %s\n", shown.c_str());
    // Flushed after each line, so each line appears as soon as it is written.
    std::fflush(out_);
}

}  // namespace kelvo
