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

// The id of a location from its file name alone, so that no other file, before or after it, in
// this run or the next, can take it: a name that is its plain id and ".xml" ("cup-final.xml")
// has the plain id, any other name the plain id, "--" and a hash of the whole name
// ("Cup Final.xml" is "cup-final--" and six hex digits). No plain id holds "--".
std::string gameIdOf(std::string_view location);

// The ids of the games one server follows, each unique: each location's gameIdOf, and "-2", "-3"
// after it in the (one in millions) case that two names give the same hash.
class GameIds {
public:
    // The ids of a first set of locations, in their order.
    std::vector<std::string> addAll(const std::vector<std::string>& locations);
    std::string add(std::string_view location);
    // A game no longer followed gives its id back.
    void remove(const std::string& id) { taken_.erase(id); }

private:
    std::set<std::string, std::less<>> taken_;
};

}  // namespace kelvo::web
