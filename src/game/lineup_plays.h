#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// A player as a play's text names them: "#12 Mia Stone" gives the uniform "12".
struct NamedInText {
    std::string uni;
    std::string name;
};

// "HOM substitution: Mia Stone for Lotte Brandt.", "AWY substitution: VERHOEF, Noor on for
// SANTOS, Lia.", "RVB goalkeeper change: Vance, Ilse in for Dorn, Pia."
struct SubstitutionText {
    bool read = false;   // the text has the form above
    std::string teamId;  // the word before the colon's phrase: "HOM"
    NamedInText on;
    NamedInText off;
    bool goalkeeper = false;
};

SubstitutionText readSubstitutionText(std::string_view text);

// "FOR AWY: , #1 Dorn, Pia, #3 Kerr, Eli": the team's id and its players, in order. Only players
// the text gives with a uniform are read: names alone cannot be told apart from their commas.
struct LineupText {
    std::string teamId;
    std::vector<NamedInText> players;
};

LineupText readLineupText(std::string_view text);

}  // namespace kelvo
