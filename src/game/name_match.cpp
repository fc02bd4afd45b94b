/*
 * Builds a fixed-width key under which the forms "Ann Lee" and "LEE, Ann" match. The name is
 * upper-cased and split at a comma as last, first, or else at its first blank as first, last. The
 * first name loses its periods, and the key is LAST,FIRST padded with blanks. Both example forms
 * give "LEE,ANN" followed by 13 blanks.
 */
#include "game/name_match.h"

#include <algorithm>

#include "game/text_utils.h"

namespace kelvo {

namespace {

constexpr std::size_t kKeyWidth = 20;

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string nameMatchKey(std::string_view name) {
    std::string text = rtrimmed(name);
    std::transform(text.begin(), text.end(), text.begin(), upperAscii);
    std::string_view first;
    std::string_view last;
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        last = std::string_view(text).substr(0, comma);
        first = std::string_view(text).substr(comma + 1);
    } else {
        // An initial written "J.LEE" reads as "J LEE".
        if (text.size() > 1 && text[1] == '.') text[1] = ' ';
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos) {
            last = text;
        } else {
            first = std::string_view(text).substr(0, blank);
            last = std::string_view(text).substr(blank + 1);
        }
    }
    std::string firstName(trimBlanks(first));
    std::erase(firstName, '.');
    std::string key(trimBlanks(last));
    // A single word, or an empty first name, leaves the key as the last name alone.
    if (!isBlank(firstName)) key += "," + firstName;
    return paddedRight(key, kKeyWidth, ' ');
}

}  // namespace kelvo
