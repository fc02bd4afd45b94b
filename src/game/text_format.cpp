/*
 * Formats printf-style texts into a std::string. printfText and appendf both unpack their
 * arguments and pass them to vappendf, which appends to the string it is given.
 */
#include "game/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace kelvo {

// Page lines are short: one pass into a stack buffer, a second only for longer texts.
static void vappendf(std::string& out, const char* format, va_list args) {
    char buffer[256];
    va_list again;
    // vsnprintf uses up args, so a copy is kept for the second pass.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(length));
    } else if (length > 0) {
        const std::size_t start = out.size();
        // One byte more for the terminating zero that vsnprintf writes; the resize after it drops
        // that byte. A length of zero, or a negative one from a format error, appends nothing.
        out.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, again);
        out.resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

std::string printfText(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
    return out;
}

void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vappendf(out, format, args);
    va_end(args);
}

}  // namespace kelvo
