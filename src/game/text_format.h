#pragma once

#include <string>

namespace kelvo {

// A printf-style text of any length, so the page lines follow their formats to the character.
[[gnu::format(printf, 1, 2)]] std::string printfText(const char* format, ...);

// Appends a printf-style text to out.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...);

}  // namespace kelvo
