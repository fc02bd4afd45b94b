/*
 * Gives printf-style formatting into std::string. printfText returns a new string, and appendf
 * adds to an existing one; both go through vappendf.
 */
#include "page_format.h"

#include <cstdarg>
#include <cstdio>

namespace kelvo {

static void vappendf(std::string& out, const char* format, va_list args) {
    va_list probe;
    va_copy(probe, args);
    // A first call with a null buffer only measures. It works on a va_copy because a va_list can
    // be read only once.
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    // A negative error result or empty output leaves out unchanged.
    if (length <= 0) return;
    const std::size_t start = out.size();
    // One extra byte makes room for the NUL that vsnprintf writes; the second resize trims it off.
    out.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, args);
    out.resize(start + static_cast<std::size_t>(length));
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
