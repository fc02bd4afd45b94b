/*
 * Parses the free text of substitution and line-up plays into named players. Both readers split at
 * the first colon: the head gives the team id and the body names the players. namedInText turns
 * one "#uni Name" fragment into a uniform and a name. Text without the expected colon or " for "
 * yields an empty result, not an error.
 */
#include "game/lineup_plays.h"

namespace kelvo {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // Text that is all blanks gives an empty view.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view firstWord(std::string_view text) {
    text = trimmed(text);
    // With no space after trimming, the whole text is the word.
    return text.substr(0, text.find(' '));
}

bool containsWord(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i)
            same = (text[at + i] | 0x20) == word[i];
        if (same) return true;
    }
    return false;
}

std::size_t digitsAt(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return n;
}

// "#12 Mia Stone" or "Mia Stone".
NamedInText namedInText(std::string_view text) {
    text = trimmed(text);
    NamedInText named;
    if (!text.empty() && text.front() == '#') {
        // Example: "#12 Mia Stone" gives uniform "12" and name "Mia Stone"; a '#' without digits
        // gives an empty uniform.
        const std::size_t digits = digitsAt(text.substr(1));
        named.uni = std::string(text.substr(1, digits));
        text = trimmed(text.substr(1 + digits));
    }
    while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.remove_suffix(1);
    named.name = std::string(text);
    return named;
}

}  // namespace

SubstitutionText readSubstitutionText(std::string_view text) {
    SubstitutionText sub;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return sub;
    const std::string_view head = text.substr(0, colon);
    std::string_view body = trimmed(text.substr(colon + 1));
    if (endsWith(body, ".")) body.remove_suffix(1);
    // Example: "HOM substitution: Mia Stone for Lotte Brandt." gives on "Mia Stone", off "Lotte
    // Brandt".
    const std::size_t forAt = body.find(" for ");
    if (forAt == std::string_view::npos) return sub;
    std::string_view on = trimmed(body.substr(0, forAt));
    // Strips the closing " on" or " in" of forms such as "VERHOEF, Noor on".
    for (std::string_view word : {std::string_view(" on"), std::string_view(" in")})
        if (endsWith(on, word)) on.remove_suffix(word.size());
    sub.on = namedInText(on);
    // 5 is the length of " for ".
    sub.off = namedInText(body.substr(forAt + 5));
    sub.teamId = std::string(firstWord(head));
    sub.goalkeeper = containsWord(head, "goalkeeper") || containsWord(head, "goalie");
    // The text counts as read when the player coming on has a name or uniform; the player going
    // off may be empty.
    sub.read = !sub.on.name.empty() || !sub.on.uni.empty();
    return sub;
}

LineupText readLineupText(std::string_view text) {
    LineupText lineup;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return lineup;
    std::string_view head = trimmed(text.substr(0, colon));
    // The team id is set only when the head starts with "FOR ".
    if (head.substr(0, 4) == "FOR ") lineup.teamId = std::string(trimmed(head.substr(4)));
    std::string_view body = text.substr(colon + 1);
    std::size_t hash = body.find('#');
    // Each chunk runs from one '#' to the next: "FOR AWY: , #1 Dorn, Pia, #3 Kerr, Eli" gives
    // ("1", "Dorn, Pia") and ("3", "Kerr, Eli"); text before the first '#' is skipped.
    while (hash != std::string_view::npos) {
        const std::size_t next = body.find('#', hash + 1);
        const std::string_view chunk = body.substr(
            hash, next == std::string_view::npos ? std::string_view::npos : next - hash);
        NamedInText named = namedInText(chunk);
        // A chunk whose '#' has no digits is dropped.
        if (!named.uni.empty()) lineup.players.push_back(std::move(named));
        hash = next;
    }
    return lineup;
}

}  // namespace kelvo
