#pragma once

#include <string>

// MinGW checks "printf" formats against Microsoft's runtime, which knows no %zu; the texts are
// formatted by MinGW's own C99 printf, which the "gnu_printf" check follows. Clang knows no
// "gnu_printf".
#if defined(__MINGW32__)
#define KELVO_PRINTF_FORMAT gnu_printf
#else
#define KELVO_PRINTF_FORMAT printf
#endif

namespace kelvo {

// A printf-style text of any length, so the page lines follow their formats to the character.
[[gnu::format(KELVO_PRINTF_FORMAT, 1, 2)]] std::string printfText(const char* format, ...);

// Appends a printf-style text to out.
[[gnu::format(KELVO_PRINTF_FORMAT, 2, 3)]] void appendf(std::string& out, const char* format, ...);

}  // namespace kelvo
