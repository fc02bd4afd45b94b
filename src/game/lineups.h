#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_model.h"
#include "game/game_time.h"

namespace kelvo {

// A player as the line-ups and the timeline name them: the roster's player where the file's
// text finds one, else the uniform and name as the text gives them.
struct LineupPerson {
    std::string uni;
    std::string name;  // as the file writes it, whole
    bool inRoster = false;

    explicit operator bool() const { return !uni.empty() || !name.empty(); }
};

struct Substitution {
    int number = 0;  // the team's substitutions counted from 1, in the file's order
    GameTime time;
    LineupPerson on;  // empty where the text names nobody the roster holds
    LineupPerson off;
    bool goalkeeper = false;  // a goalkeeper change
    std::string text;         // the play's text, whole

    // Both players were found in the roster; otherwise only the text tells what happened.
    bool understood() const { return on.inRoster && off.inRoster; }
};

// A player coming on or going off, as rolling substitutions may do again and again.
struct FieldMove {
    bool on = false;
    std::string minute;  // "63'"
};

struct LineupPlayer {
    LineupPerson person;
    std::string position;  // "GK", as the file gives it
    bool starter = false;
    // Whole minutes on the field; -1 where they cannot be told (a player the file says took part
    // whom no substitution brought on). A goalkeeper's are the file's own.
    int minutes = -1;
    std::string goalkeeperTime;    // "60:00", the goalkeeper's time as the file gives it
    std::string onMinute;          // "46'": the last time the player came on
    std::string offMinute;         // "63'": the last time the player went off
    bool sentOff = false;          // by a red card
    std::vector<FieldMove> moves;  // every coming on and going off, in order
};

enum class StartersFrom { NotGiven, Marked, LineupPlay };

struct TeamLineup {
    StartersFrom startersFrom = StartersFrom::NotGiven;
    std::vector<LineupPlayer> starters;  // in the file's order
    std::vector<LineupPlayer> bench;
    std::vector<Substitution> substitutions;  // in the file's order

    bool given() const { return startersFrom != StartersFrom::NotGiven; }
};

// Both teams' line-ups, from the starters the file marks (or else its first line-up play of each
// team), its substitution plays and its red cards. Nothing is guessed: a file that marks no
// starters gives line-ups "not given".
struct Lineups {
    std::array<TeamLineup, 2> teams;
    // The game's length so far in whole minutes, by the rules' minutes and overtime minutes.
    int gameMinutes = 0;
};

Lineups lineupsOf(const GameModel& model);

// The roster's player the text names: by the uniform where the text gives one, else by the name
// in either order ("Ann Lee", "LEE, Ann"); the name as given, not in the roster, where none is.
LineupPerson findPerson(const GameModel& model, int team, std::string_view uni,
                        std::string_view name);

// The team a play belongs to: the one whose id the text names ("HOL substitution: ..."), else the
// play's own side.
int teamOfPlay(const GameModel& model, const KeyPlay& play, std::string_view idInText);

}  // namespace kelvo
