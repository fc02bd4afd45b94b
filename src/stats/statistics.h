#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game_model.h"
#include "game/name_match.h"
#include "game/periods.h"

namespace kelvo {

// The lines of a page text, each as it is shown.
using TextLines = std::vector<std::string>;

enum class PeriodTableKind { Goals, Shots };

void computeTeamTotals(GameModel& model);
std::string displayName(const StatLine& line);
// Both sorts reorder the model's player tables in place; later readers see the new order.
void sortPlayersByUniform(GameModel& model);
void sortPlayersByGoalieOrder(GameModel& model);
std::string formatRate(float value);
float ratio(int32_t a, int32_t b);
int32_t goalieMinutes(const StatLine& line);
int32_t goalieSeconds(const StatLine& line);
int32_t points(const StatLine& line);
float goalsAgainstAverage(const GameModel& model, const StatLine& line);
std::string periodLabel(int period, int regulation = kDefaultRegulationPeriods);
void buildPeriodTable(const GameModel& model, TextLines& lines, PeriodTableKind kind);
// Rebuilds the team-totals lines and sorts the rosters, then appends the box score.
void buildBoxScore(GameModel& model, TextLines& lines);

}  // namespace kelvo
