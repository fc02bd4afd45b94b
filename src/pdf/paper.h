#pragma once

#include <string_view>

namespace kelvo {

enum class Paper { kA4, kLetter };

// A page's size in points (1/72 inch).
struct PaperSize {
    double width;
    double height;
};

PaperSize paperSize(Paper paper);

// The paper of a locale name such as "en_US.UTF-8": Letter in the countries that use it, A4
// everywhere else and for "C", "POSIX" or an empty name.
Paper paperForLocale(std::string_view localeName);

// The paper of this run's locale: LC_ALL, else LC_PAPER, else LANG.
Paper paperFromEnvironment();

}  // namespace kelvo
