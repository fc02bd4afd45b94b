/*
 * Maps paper kinds to point sizes and picks Letter or A4 from a locale name's territory.
 */
#include "pdf/paper.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kelvo {

namespace {

// The territories whose locales use Letter paper.
constexpr std::array<std::string_view, 14> kLetterTerritories = {
    "BZ", "CA", "CL", "CO", "CR", "GT", "MX", "NI", "PA", "PH", "PR", "SV", "US", "VE"};

// Takes the part after the first '_' up to '.' or '@': "en_US.UTF-8" gives "US", and "C" gives an
// empty territory.
std::string_view territory(std::string_view localeName) {
    const std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = localeName.substr(underscore + 1);
    return rest.substr(0, rest.find_first_of(".@"));
}

}  // namespace

PaperSize paperSize(Paper paper) {
    // Letter is 8.5 by 11 inches at 72 points each.
    if (paper == Paper::kLetter) return {612.0, 792.0};
    return {595.28, 841.89};
}

Paper paperForLocale(std::string_view localeName) {
    const std::string_view land = territory(localeName);
    const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(), land) !=
                        kLetterTerritories.end();
    return letter ? Paper::kLetter : Paper::kA4;
}

Paper paperFromEnvironment() {
    // The first variable that is set and non-empty decides, even when its locale yields A4; none
    // set gives A4.
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return paperForLocale(value);
    }
    return Paper::kA4;
}

}  // namespace kelvo
