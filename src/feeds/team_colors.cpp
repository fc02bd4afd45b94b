/*
 * Reads a team-colours file, one "CODE #rrggbb" per line, into a table of upper-case codes and
 * lower-case colours. It records a numbered problem for each line that fails, and gameColors later
 * picks a game's colours from that table. Blank lines and lines whose first word starts with '#'
 * are skipped, and a UTF-8 byte order mark at the start is dropped. A code given twice keeps its
 * first colour.
 */
#include "feeds/team_colors.h"

#include <cctype>

namespace kelvo {

namespace {

bool isBlankChar(char c) {
    // '\r' counts as blank so that the lines of a CRLF file split cleanly.
    return c == ' ' || c == '\t' || c == '\r';
}

// The next word of line, taken off it.
std::string_view takeWord(std::string_view& line) {
    std::size_t from = 0;
    while (from < line.size() && isBlankChar(line[from])) ++from;
    std::size_t to = from;
    while (to < line.size() && !isBlankChar(line[to])) ++to;
    const std::string_view word = line.substr(from, to - from);
    // Removes text only up to the word's end, leaving the blanks after it for the next call. A
    // line of blanks gives an empty word.
    line.remove_prefix(to);
    return word;
}

bool isHexColor(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdefABCDEF";
    return text.size() == 7 && text[0] == '#' &&
           text.substr(1).find_first_not_of(kHex) == std::string_view::npos;
}

// Codes as the files write them: letters, digits and a few marks, never markup.
bool isTeamCode(std::string_view text) {
    constexpr std::size_t kLongestCode = 16;
    if (text.empty() || text.size() > kLongestCode) return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    }
    return true;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Why the line is no team and colour, or "" when it is one (then code and color are set).
std::string readLine(std::string_view line, std::string& code, std::string& color) {
    const std::string_view first = takeWord(line);
    const std::string_view second = takeWord(line);
    const std::string_view rest = takeWord(line);
    if (!isTeamCode(first)) return "not a team code: " + std::string(first);
    if (!isHexColor(second)) return "not a colour #rrggbb for " + std::string(first);
    // A third word is allowed only as a comment starting with '#'. "ash #1F2A3B # club" gives ASH
    // and #1f2a3b.
    if (!rest.empty() && rest[0] != '#') return "more than a code and a colour";
    code = upper(first);
    color = lower(second);
    return {};
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
    return text;
}

}  // namespace

TeamColorsFile parseTeamColors(std::string_view text) {
    TeamColorsFile file;
    text = withoutByteOrderMark(text);
    // number counts every line, skipped ones included, so each problem names its line in the file.
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is taken whole, and taking it ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view probe = line;
        const std::string_view first = takeWord(probe);
        if (first.empty() || first[0] == '#') continue;
        std::string code;
        std::string color;
        std::string why = readLine(line, code, color);
        // Codes are compared after upper-casing, so "ash" after "ASH" is reported and the first
        // colour stays.
        if (why.empty() && file.teams.contains(code)) why = code + " given twice";
        if (!why.empty()) {
            file.problems.push_back("line " + std::to_string(number) + ": " + why);
            continue;
        }
        file.teams.emplace(std::move(code), std::move(color));
    }
    return file;
}

WebColors gameColors(const WebColors& colors, const GameSnapshot* snapshot) {
    WebColors game = colors;
    // The result never carries the table, only the two chosen colours and the other settings
    // copied from colors.
    game.teams.clear();
    if (!snapshot || colors.teams.empty()) return game;
    const auto own = [&](int team) -> std::string {
        // The lookup uses the upper-cased code, as the parser stores codes. A team missing from
        // the table gives an empty colour.
        const auto found = colors.teams.find(upper(snapshot->facts.teams[team].id));
        return found == colors.teams.end() ? std::string() : found->second;
    };
    // A colour already set for home or visitor is kept over the team's own.
    if (game.home.empty()) game.home = own(kHome);
    if (game.visitor.empty()) game.visitor = own(kVisitor);
    return game;
}

}  // namespace kelvo
