#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_facts.h"
#include "game/game_model.h"
#include "game/timeline.h"

namespace kelvo {

enum class MomentType { Goal, Card, Substitution, PeriodStart, PeriodEnd, Final, Correction };

// A player as the game's facts name them (game/game_facts.h).
struct MomentPerson {
    std::string uni;
    std::string name;  // "Owen Marsh"
};

struct MomentScore {
    int visitor = 0;
    int home = 0;
};

// One thing that happened between two snapshots of a game.
struct Moment {
    std::uint64_t seq = 0;  // the sequence number of the snapshot that brought it
    MomentType type = MomentType::Goal;
    int team = -1;  // kVisitor, kHome, or -1 where no team applies
    int period = 0;
    std::string periodName;
    std::string clock;                   // "67:12"; "" where none applies
    std::string minute;                  // "68'", the fans' minute
    std::optional<MomentPerson> player;  // the scorer, the player carded, the player who came on
    std::optional<MomentPerson> off;     // the player a substitution took off
    std::vector<MomentPerson> assists;
    std::optional<MomentScore> score;
    std::string card;  // "yellow", "red", "green"
    std::string text;  // a correction in words; a substitution's play text, whole
};

const char* momentTypeName(MomentType type);

// Two loads are of the same game when their game id and both teams are the same.
bool sameGame(const GameModel& before, const GameModel& after);

// A game's model with its facts and its timeline.
struct FactsOf {
    const GameModel& model;
    const GameFacts& facts;
    const Timeline& timeline;
};

// What happened from before to after, oldest first; nothing for a different game. The moments
// are the difference of the two timelines: each goal, card, period's start or end and the final
// after's timeline holds and before's did not, in the timeline's order; a goal or card that
// changed or went away, and a score that went down, are corrections, told first. Names are
// those of the facts.
std::vector<Moment> momentsBetween(FactsOf before, FactsOf after, std::uint64_t seq);

}  // namespace kelvo
