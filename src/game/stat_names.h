#pragma once

#include <array>
#include <string>

#include "game/game_model.h"

namespace kelvo {

struct StatName {
    Stat counter;
    const char* name;
};

// The field name of each numbered counter the game file fills, as the listing and the exports
// write it; the saves by period (44 to 51) are named by their period instead.
inline constexpr std::array<StatName, 31> kStatNames{{
    {kShotsSh, "shots.sh"},
    {kShotsSog, "shots.sog"},
    {kShotsG, "shots.g"},
    {kShotsA, "shots.a"},
    {kGoaltypeHat, "goaltype.hat"},
    {kShotsPsatt, "shots.psatt"},
    {kGoaltypeGw, "goaltype.gw"},
    {kGoaltypeEn, "goaltype.en"},
    {kGoaltypeOt, "goaltype.ot"},
    {kGoaltypeFg, "goaltype.fg"},
    {kGoaltypeUa, "goaltype.ua"},
    {kShotsPs, "shots.ps"},
    {kGoaltypeSo, "goaltype.so"},
    {kGoaltypeGt, "goaltype.gt"},
    {kPenaltyCount, "penalty.count"},
    {kPenaltyRed, "penalty.red"},
    {kPenaltyYellow, "penalty.yellow"},
    {kPenaltyFouls, "penalty.fouls"},
    {kPenaltyGreen, "penalty.green"},
    {kGoalieWin, "goalie.win"},
    {kGoalieLoss, "goalie.loss"},
    {kGoalieTie, "goalie.tie"},
    {kGoalieMinutes, "goalie.minutes"},
    {kGoalieSeconds, "goalie.seconds"},
    {kGoalieGa, "goalie.ga"},
    {kGoalieSaves, "goalie.saves"},
    {kGoaliePen, "goalie.pen"},
    {kGoalieSho, "goalie.sho"},
    {kGoalieSog, "goalie.sog"},
    {kGoalieOrder, "goalieOrder"},
    {kMiscDsave, "misc.dsave"},
}};

// The name of a counter: its field name, "savebyprdN" for the saves of period N, otherwise
// "counterN".
std::string counterName(int counter);

}  // namespace kelvo
