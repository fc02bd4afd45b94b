/*
 * Turns a game's location (a path, an address or an "@"-prefixed name) into a short id that names
 * the game in "/g/<id>/" paths. plainGameId keeps only the lower-cased letters and digits of the
 * file stem, with single dashes between the runs; gameIdOf keeps that id only when the file name
 * is exactly it plus ".xml" and otherwise appends "--" and six hex digits of an FNV-1a hash of the
 * whole file name. GameIds records the ids in use and appends "-2", "-3" and so on when two
 * locations still give the same id.
 */
#include "web/game_ids.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace kelvo::web {

namespace {

constexpr std::string_view kFallbackId = "game";
constexpr std::size_t kSuffixDigits = 6;
constexpr std::string_view kSuffixMark = "--";
// Room after a plain id for the mark, the hash and a "-N" that tells two like hashes apart.
constexpr std::size_t kPlainIdRoom = kMaxGameId - kSuffixMark.size() - kSuffixDigits - 4;

std::string_view fileNameOf(std::string_view location) {
    // Drops a leading "@", any query or fragment and trailing slashes of either kind, so
    // "a/b/cup/?x=1" gives "cup".
    if (location.starts_with('@')) location.remove_prefix(1);
    location = location.substr(0, location.find_first_of("?#"));
    while (!location.empty() && (location.back() == '/' || location.back() == '\\'))
        location.remove_suffix(1);
    const std::size_t slash = location.find_last_of("/\\");
    return slash == std::string_view::npos ? location : location.substr(slash + 1);
}

bool endsWithXml(std::string_view name) {
    if (name.size() < 4) return false;
    // Compared in lower case, so ".XML" counts too.
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".xml";
}

bool isIdCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// FNV-1a: the same name gives the same suffix on every platform and every run.
std::string nameSuffix(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", hash);
    // Keeps the first six of the eight hex digits, the hash's high 24 bits.
    return std::string(text, kSuffixDigits);
}

std::string_view stemOf(std::string_view location) {
    std::string_view name = fileNameOf(location);
    if (endsWithXml(name)) name.remove_suffix(4);
    return name;
}

}  // namespace

std::string plainGameId(std::string_view location) {
    std::string id;
    bool dash = false;
    for (const unsigned char c : stemOf(location)) {
        const unsigned char lower = static_cast<unsigned char>(std::tolower(c));
        // Bytes of 0x80 and above always act as separators, whatever tolower does with them, so a
        // UTF-8 letter becomes a dash. Example: "Cup Final (B).xml" gives "cup-final-b".
        if (c < 0x80 && isIdCharacter(lower)) {
            // A dash is added only between kept characters, so leading and repeated separators
            // leave none.
            if (dash && !id.empty()) id += '-';
            dash = false;
            id += static_cast<char>(lower);
        } else {
            dash = true;
        }
    }
    // Cutting to kPlainIdRoom can end on a dash, which the next line removes.
    id.resize(std::min(id.size(), kPlainIdRoom));
    while (!id.empty() && id.back() == '-') id.pop_back();
    return id.empty() ? std::string(kFallbackId) : id;
}

bool isGameId(std::string_view text) {
    // Only lower-case letters pass, so a text holding capitals is not an id.
    return !text.empty() && text.size() <= kMaxGameId &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return isIdCharacter(c) || c == '-'; });
}

std::string gameIdOf(std::string_view location) {
    const std::string plain = plainGameId(location);
    const std::string_view name = fileNameOf(location);
    // "cup-final.xml" gives "cup-final"; "Cup Final.xml", a name without ".xml" or a name cut to
    // kPlainIdRoom gets the suffix. As plain ids never hold "--", a suffixed id never equals a
    // plain one.
    if (name == plain + ".xml") return plain;
    return plain + std::string(kSuffixMark) + nameSuffix(name);
}

std::vector<std::string> GameIds::addAll(const std::vector<std::string>& locations) {
    std::vector<std::string> ids;
    ids.reserve(locations.size());
    for (const std::string& location : locations) ids.push_back(add(location));
    return ids;
}

std::string GameIds::add(std::string_view location) {
    const std::string first = gameIdOf(location);
    std::string id = first;
    // Tries first, then first-2, first-3 and on until an id not in use is found.
    for (int n = 2; taken_.contains(id); ++n) id = first + "-" + std::to_string(n);
    taken_.insert(id);
    return id;
}

}  // namespace kelvo::web
