#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_facts.h"
#include "game/game_model.h"
#include "game/lineups.h"

namespace kelvo {

// The box score a coach hands out, with every text already in UTF-8. It is read from a model
// that the viewer's composition has been through, so its figures are those of the pages.

struct BoxTeam {
    std::string id;
    std::string name;
    std::string record;
    int score = 0;
};

// A category by period: the periods shown, then the total.
struct BoxPeriodRow {
    std::vector<int> periods;
    int total = 0;
};

struct BoxPlayer {
    std::string uni;
    std::string name;                  // as the file writes it
    std::vector<std::string> figures;  // one per column of BoxScore::playerColumns
    std::string cutName;               // as the pages show it, cut to the roster's field
    bool starter = false;              // in the line-up the file gives
    std::string minutes;  // minutes played: "62", "-" where they cannot be told, "" unknown
};

struct BoxGoalie {
    std::string uni;
    std::string name;
    std::string minutes;  // "90:00"
    int goalsAgainst = 0;
    int saves = 0;
    std::vector<int> savesByPeriod;
    std::string decision;  // "W", "L", "T" or ""
    std::string cutName;   // as the pages show it, cut to the roster's field
};

struct BoxGoal {
    std::string period;
    std::string clock;
    int team = 0;
    std::string scorer;  // "Ann Lee (6)": with the season's goals when the file gives them
    std::string assists;
    std::string description;
};

struct BoxCaution {
    std::string period;
    std::string clock;
    std::string card;  // "YC", "RC", "GC"
    int team = 0;
    std::string player;
};

// A substitution of the compact block after the scoring summary.
struct BoxSubstitution {
    std::string minute;  // "61'", the fans' minute
    int team = 0;
    std::string on;   // "Noor Verhoef", as the facts name the player
    std::string off;  // "" where the play names nobody the roster holds: then on is its text
    bool goalkeeper = false;
    std::string onSurname;  // "Verhoef", for a box score short of room
    std::string offSurname;
};

struct BoxPlay {
    std::string text;
    bool comment = false;  // a comment or running score rather than a play
    bool goal = false;
    int team = 0;
};

struct BoxPlayPeriod {
    std::string heading;  // "1st period"
    std::vector<BoxPlay> plays;
};

struct BoxScore {
    std::array<BoxTeam, 2> teams;  // [kVisitor], [kHome]
    std::string status;            // "Final", "Final (OT)", "End of 2nd", "In progress", ...
    std::string date;
    std::string venue;
    std::string start;
    std::string attendance;
    std::vector<std::string> periodLabels;  // "1", "2", "OT"
    std::array<BoxPeriodRow, 2> goals;
    std::array<BoxPeriodRow, 2> shots;
    // Category, visitor's value, home's value.
    std::vector<std::array<std::string, 3>> teamStats;
    std::vector<std::string> playerColumns;  // "Sh", "G", "A", "SOG", "YC-RC", ...
    std::array<std::vector<BoxPlayer>, 2> players;
    std::array<BoxPlayer, 2> playerTotals;
    // Whether the players' minutes are shown: where the file gives a line-up and the game's length.
    bool minutesShown = false;
    std::array<std::vector<BoxGoalie>, 2> goalies;
    std::vector<BoxGoal> scoring;
    std::vector<BoxCaution> cautions;
    std::vector<BoxSubstitution> substitutions;  // both teams', in the order they came
    std::vector<std::string> officials;
    std::vector<std::string> notes;
    std::vector<BoxPlayPeriod> plays;
};

// The box score of a model the viewer's composition has been through, with its facts and
// line-ups: texts in UTF-8, the scoring summary's names and whole descriptions as the facts tell
// them, the starters, minutes played and substitutions as the line-ups do.
BoxScore boxScoreOf(const GameModel& model, const GameFacts& facts, const Lineups& lineups);
// With the model's own line-ups.
BoxScore boxScoreOf(const GameModel& model, const GameFacts& facts);

// What the title block says of where the game stands: "Final", "Final (OT)", "End of 2nd",
// "In progress, 34'".
std::string gameStatus(const GameModel& model);

}  // namespace kelvo
