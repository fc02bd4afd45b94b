#pragma once

#include <string>
#include <vector>

#include "game/game_model.h"
#include "game/game_time.h"
#include "game/lineups.h"

namespace kelvo {

enum class TimelineKind {
    PeriodStart,
    Goal,
    Card,
    Substitution,
    PenaltyCorner,
    PenaltyStroke,
    PeriodEnd,
    Final
};

// One event of the game's timeline.
struct TimelineEvent {
    TimelineKind kind = TimelineKind::Goal;
    int team = -1;  // kVisitor, kHome, or -1 for a period's start or end and the final
    GameTime time;
    // The goal's or the card's number in the file's list, the team's substitution number; 0 else.
    int number = 0;
    LineupPerson player;  // the scorer, the player carded, the player who came on
    std::vector<LineupPerson> assists;
    LineupPerson off;  // the player a substitution took off
    // The score after a goal, at a period's end and at the final.
    int visitorScore = 0;
    int homeScore = 0;
    std::string card;         // "yellow", "red", "green"
    bool penalty = false;     // a goal from a penalty kick or stroke
    bool goalkeeper = false;  // a goalkeeper change
    std::string text;         // a substitution's, corner's or stroke's play text, whole
};

// The game's events in order: each period's start, its goals, cards, substitutions and (in field
// hockey) penalty corners and strokes by their time, its end; the final last.
struct Timeline {
    std::vector<TimelineEvent> events;
};

Timeline timelineOf(const GameModel& model, const Lineups& lineups);

// "periodStart", "goal", "card", "substitution", "penaltyCorner", "penaltyStroke", "periodEnd",
// "final".
const char* timelineKindName(TimelineKind kind);

}  // namespace kelvo
