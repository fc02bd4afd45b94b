#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_model.h"
#include "game/text_encoding.h"

namespace kelvo {

// A player as the feeds, fan pages, overlay, wall, moments and the PDF name them. UTF-8.
struct PersonFacts {
    std::string uni;        // "9"; "" for a name the roster does not hold
    std::string name;       // "Owen Marsh", "Nora Pelling": first name first
    std::string shortName;  // "Marsh": the surname, for lists

    explicit operator bool() const { return !uni.empty() || !name.empty(); }
};

// When something happened, and to which team.
struct EventFacts {
    int team = kVisitor;
    int period = 0;
    std::string clock;   // "43:12", the clock as the file gives it
    std::string minute;  // "44'", "45+2'", "91'": the fans' minute
};

struct GoalFacts : EventFacts {
    PersonFacts scorer;
    std::vector<PersonFacts> assists;
    int visitorScore = 0;  // the score after the goal
    int homeScore = 0;
    std::string type;         // "PS", "SO" or ""
    std::string description;  // whole
};

struct CardFacts : EventFacts {
    PersonFacts player;
    std::string card;  // "yellow", "red", "green"
};

struct TeamFacts {
    std::string id;                    // "ASH"
    std::string name;                  // whole: "Zürich Lakeside Rovers"
    std::vector<PersonFacts> players;  // the named roster slots, in the model's order
};

// The game's facts as every surface beyond the desktop's specified pages tells them: names in
// natural order, the fans' minute of each goal and card, the whole texts the model cuts, all in
// UTF-8. Made once for each snapshot from its model; no surface works a name, a minute or an
// encoding out for itself.
class GameFacts {
public:
    GameFacts() = default;
    explicit GameFacts(const GameModel& model);

    TextEncoding encoding{};
    std::array<TeamFacts, 2> teams;
    std::string location;  // whole
    // When the game starts, as the file writes them: "09/27/2025" and "7:00 pm"; "" when not given.
    std::string date;
    std::string start;
    // "Visitor vs Home, date at location", as the window's caption with whole names.
    std::string caption;
    std::vector<std::string> officials;  // whole, the blank ones left out
    std::vector<std::string> notes;      // whole, the blank ones left out
    std::vector<GoalFacts> goals;        // goal i of the model is goals[i - 1]
    std::vector<CardFacts> cards;        // caution i of the model is cards[i - 1]
    // The figures the file keeps besides goals, shots and saves; one it does not keep is left
    // out, not shown as 0.
    bool keepsCorners = false;
    bool keepsFouls = false;
    bool keepsOffsides = false;
    std::string cornersName = "Corners";  // "Penalty corners" in field hockey

    // A text of the game file, or one composed from its texts (a page line), as UTF-8: the one
    // conversion from the file's encoding.
    std::string text(std::string_view fileText) const;
    // The player wearing uni, else the roster's player the name matches ("Marsh, Owen" finds
    // "Owen Marsh"), else the name as given; empty when both are blank.
    PersonFacts person(int team, std::string_view uni, std::string_view given) const;
    // The player wearing uni; nullptr when none does.
    const PersonFacts* player(int team, std::string_view uni) const;

private:
    // nameMatchKey of each player of teams[t].players, as the file writes the name.
    std::array<std::vector<std::string>, 2> keys_;
};

// A name first name first: "Marsh, Owen" and "MARSH, Owen" give "Owen Marsh"; a surname in
// capitals is written as a name ("O'HARA" as "O'Hara"); "Owen Marsh" stays. UTF-8.
std::string naturalName(std::string_view name);
// The surname of a name in any of those forms: "Marsh".
std::string surnameOf(std::string_view name);
// "red", "yellow" or "green" for a caution's type; "" for none of them.
const char* cardColour(int32_t type);

// The whole text where the file's was longer than the model's field, else the field.
template <std::size_t N>
std::string_view wholeText(const std::string& whole, const FixedText<N>& cut) {
    return whole.empty() ? cut.view() : std::string_view(whole);
}

}  // namespace kelvo
