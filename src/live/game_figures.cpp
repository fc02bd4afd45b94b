#include "live/game_figures.h"

#include <array>

namespace kelvo {

bool figuresAgree(const GameModel& game, bool hasGoalList) {
    if (!hasGoalList || game.scores.count() == game.scores.size) return true;
    std::array<int32_t, 2> listed{};
    for (int number = 1; number <= game.scores.count(); ++number) {
        const ScoreEntry& goal = game.scores[number];
        // A shoot-out goal decides the game but is not in its score.
        if ((goal.type & kScoreTypeSo) == 0 && (goal.vh == kVisitor || goal.vh == kHome))
            ++listed[goal.vh];
    }
    return listed[kVisitor] == game.periods[kVisitor].goals[0] &&
           listed[kHome] == game.periods[kHome].goals[0];
}

}  // namespace kelvo
