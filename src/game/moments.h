#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_model.h"

namespace kelvo {

enum class MomentType { Goal, Card, PeriodStart, PeriodEnd, Final, Correction };

struct MomentPerson {
    std::string uni;
    std::string name;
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
    std::string clock;   // "67:12"; "" where none applies
    std::string minute;  // "68'"
    std::optional<MomentPerson> player;
    std::vector<MomentPerson> assists;
    std::optional<MomentScore> score;
    std::string card;  // "yellow", "red", "green"
    std::string text;  // a correction in words
};

const char* momentTypeName(MomentType type);

// The roster's name for the uniform, or the name the file gives where the roster has none.
std::string playerNamed(const GameModel& model, int team, std::string_view uni,
                        std::string_view given);

// Two loads are of the same game when their game id and both teams are the same.
bool sameGame(const GameModel& before, const GameModel& after);

// What happened from before to after, oldest first; nothing for a different game.
std::vector<Moment> momentsBetween(const GameModel& before, const GameModel& after,
                                   std::uint64_t seq);

}  // namespace kelvo
