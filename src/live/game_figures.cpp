#include "live/game_figures.h"

#include <array>

namespace kelvo {

namespace {

using SideCounts = std::array<int32_t, 2>;

bool isSide(int32_t vh) {
    return vh == kVisitor || vh == kHome;
}

SideCounts goalPlays(const GameModel& game) {
    SideCounts counted{};
    for (const std::vector<PlayEntry>& plays : game.periodPlays)
        for (const PlayEntry& play : plays)
            if (play.kind == 'p' && play.action == PlayAction::kGoal && isSide(play.vh))
                ++counted[play.vh];
    return counted;
}

}  // namespace

bool figuresAgree(const GameModel& game, bool hasGoalList) {
    if (!hasGoalList || game.scores.count() == game.scores.size) return true;
    SideCounts listed{};
    SideCounts listedWithShootOut{};
    for (int number = 1; number <= game.scores.count(); ++number) {
        const ScoreEntry& goal = game.scores[number];
        if (!isSide(goal.vh)) continue;
        ++listedWithShootOut[goal.vh];
        // A shoot-out goal decides the game but is not in its score.
        if ((goal.type & kScoreTypeSo) == 0) ++listed[goal.vh];
    }
    if (listed[kVisitor] != game.periods[kVisitor].goals[0] ||
        listed[kHome] != game.periods[kHome].goals[0])
        return false;
    const SideCounts played = goalPlays(game);
    if (played == SideCounts{}) return true;
    // A shoot-out goal's play may or may not carry the GOAL action.
    return (played == listed || played == listedWithShootOut);
}

}  // namespace kelvo
