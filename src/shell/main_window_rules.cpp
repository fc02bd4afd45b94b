#include "shell/main_window_rules.h"

namespace kelvo {

namespace {

// The separators of a typed name: on Windows "\" as well as "/"; elsewhere "\" is a name's.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

}  // namespace

std::string trimField(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) ++begin;
    while (end > begin && isBlankOrControl(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string browseInitialFolder(const std::string& text) {
    const std::size_t last = text.find_last_of(kSeparators);
    if (last == std::string::npos || last < 2) return text;
    return text.substr(0, last + 1);
}

}  // namespace kelvo
