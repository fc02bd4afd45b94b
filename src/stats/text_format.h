#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kelvo {

#if defined(__GNUC__)
#define KELVO_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define KELVO_PRINTF_FORMAT
#endif

// printf into a std::string: the page texts are defined by their printf formats.
KELVO_PRINTF_FORMAT inline std::string formatText(const char* format, ...) {
    // Page lines are short: one pass into a stack buffer, a second only for longer texts.
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (size > 0 && static_cast<std::size_t>(size) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(size));
    } else if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

}  // namespace kelvo
