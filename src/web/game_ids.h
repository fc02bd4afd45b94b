#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::web {

// The id a game's location gives before any other game is known: its file name (an address's
// last part, a lookup file's name) without ".xml", lower case, each run of characters other than
// letters and digits made one "-"; "game" when nothing is left.
std::string plainGameId(std::string_view location);

// Whether text may be a game's id: letters, digits and "-", at most kMaxGameId characters.
bool isGameId(std::string_view text);
inline constexpr std::size_t kMaxGameId = 64;

// The ids of the games one server follows, each unique. A name keeps its plain id unless an
// earlier game holds it; then the id gets a suffix made from the whole name, so that it does not
// depend on the order in which games came. Names that are already plain ids claim theirs first.
class GameIds {
public:
    // The ids of a first set of locations, in their order.
    std::vector<std::string> addAll(const std::vector<std::string>& locations);
    std::string add(std::string_view location);

private:
    std::set<std::string, std::less<>> taken_;
};

}  // namespace kelvo::web
