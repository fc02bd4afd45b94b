/*
 * Composes each team's player and goalie statistics lists. Each list routine sets the team
 * heading, sorts the model's players (by uniform or by goalie order), writes one line per
 * qualifying player, then ends with a team totals line from model.totals. The sorts reorder
 * model.players itself, so whichever routine runs last leaves its order in the model.
 */
#include <algorithm>

#include "game/text_format.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

bool hasAnyStat(const StatLine& line) {
    // True as soon as any counter of the line is nonzero.
    return std::any_of(line.stat.begin(), line.stat.end(), [](int32_t v) { return v != 0; });
}

std::string foulsText(const GameModel& model, const StatLine& line) {
    // "-" when showFouls is 0 or the player has no fouls.
    if (model.showFouls == 0 || line[kPenaltyFouls] == 0) return "-";
    return std::to_string(line[kPenaltyFouls]);
}

std::string fieldHockeyColumns(const GameModel& model, const StatLine& line) {
    // The GC and DSave columns appear only when showFhk is set, matching the heading extension in
    // sortAndComposePlayerList.
    if (model.showFhk == 0) return {};
    return printfText(" %2i %5i ", line[kPenaltyGreen], line[kMiscDsave]);
}

std::string playerLine(const GameModel& model, const StatLine& line) {
    return printfText("%-2s %-20s %5i %3i %5i %3i %5s %2i %2i", line.uni.c_str(), line.name.c_str(),
                      line[kShotsG], line[kShotsA], line[kShotsSh], line[kShotsSog],
                      foulsText(model, line).c_str(), line[kPenaltyRed], line[kPenaltyYellow]) +
           fieldHockeyColumns(model, line);
}

// The totals line shows the fouls as a number, whatever show.fouls holds.
std::string playerTotalsLine(const GameModel& model, const StatLine& line) {
    return printfText("%-2s %-20s %5i %3i %5i %3i %5i %2i %2i", "", "Team totals", line[kShotsG],
                      line[kShotsA], line[kShotsSh], line[kShotsSog], line[kPenaltyFouls],
                      line[kPenaltyRed], line[kPenaltyYellow]) +
           fieldHockeyColumns(model, line);
}

const char* decisionText(const StatLine& line) {
    // Win, loss and tie are checked in that order; a line with none gets an empty decision.
    if (line[kGoalieWin] != 0) return "W";
    if (line[kGoalieLoss] != 0) return "L";
    if (line[kGoalieTie] != 0) return "T";
    return "";
}

// One column per period shown, as far as the line holds saves by period.
std::string savesByPeriodText(const GameModel& model, const StatLine& line) {
    // Columns stop at the smaller of statusPeriod and kSaveByPrdPeriods; statusPeriod 4 with 3
    // stored periods gives 3 columns read from kGoalieSaveByPrd1 on.
    const int periods = std::min(model.statusPeriod, kSaveByPrdPeriods);
    std::string text;
    for (int p = 1; p <= periods; ++p) appendf(text, "%2i ", line.stat[kGoalieSaveByPrd1 + p - 1]);
    return text;
}

std::string goalieLine(const GameModel& model, const StatLine& line, const char* uni,
                       const char* name, const char* decision) {
    return printfText("%-2s %-20s %3s %4i:%02i %3i %3i   %s", uni, name, decision,
                      line[kGoalieMinutes], line[kGoalieSeconds], line[kGoalieGa],
                      line[kGoalieSaves], savesByPeriodText(model, line).c_str());
}

void teamHeading(const GameModel& model, int team, StatsPageTexts& page) {
    page.team = printfText(" %s ", model.team[team].name.c_str());
}

}  // namespace

void sortAndComposeGoalieList(GameModel& model, int team, StatsPageTexts& page) {
    teamHeading(model, team, page);
    page.goaliesHeading = printfText(" %-2s %-20s %3s %7s %3s %5s %s", "##", "Goalie", "Dec",
                                     "Minutes", "GA", "Saves", "Saves by period");
    // Cleared first so a repeated composition does not add to old lines.
    page.goalies.clear();
    sortPlayersByGoalieOrder(model);
    for (const StatLine& line : model.players[team]) {
        // Only lines with goalie stats are listed; the totals line is added in any case.
        if (!line.hasGoalieStats()) continue;
        page.goalies.push_back(
            goalieLine(model, line, line.uni.c_str(), line.name.c_str(), decisionText(line)));
    }
    page.goalies.push_back(goalieLine(model, model.totals[team], "", "Team totals", ""));
}

void sortAndComposePlayerList(GameModel& model, int team, StatsPageTexts& page) {
    teamHeading(model, team, page);
    page.playersHeading = printfText(" %-2s %-20s %5s %3s %5s %3s %5s %2s-%2s", "##", "Player",
                                     "Goals", "Ast", "Shots", "SOG", "Fouls", "RC", "YC");
    if (model.showFhk != 0) appendf(page.playersHeading, "-%2s %5s ", "GC", "DSave");
    // Cleared first so a repeated composition does not add to old lines.
    page.players.clear();
    sortPlayersByUniform(model);
    for (const StatLine& line : model.players[team]) {
        // A player is listed when any stat is nonzero or gp is set; the "TM" line is never listed.
        if (!hasAnyStat(line) && line.gp == 0) continue;
        if (line.uni == "TM") continue;
        page.players.push_back(playerLine(model, line));
    }
    page.players.push_back(playerTotalsLine(model, model.totals[team]));
}

}  // namespace kelvo
