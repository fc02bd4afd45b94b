/*
 * Composes the team page: a field-name column with each team's values joined by '\r', and
 * by-period tables of goals, shots, saves and corners. composeTable selects a TeamPeriods row
 * through a member pointer, so one routine builds all four tables, each with a column per shown
 * period and the total taken from index 0.
 */
#include <algorithm>

#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

// The by-period rows hold periods 1 to 6 only; later periods get no column.
int shownPeriods(const GameModel& model) {
    // statusPeriod 8 gives kMaxPeriod columns; a negative status gives none.
    return std::clamp(model.statusPeriod, 0, kMaxPeriod);
}

std::string valuesText(const GameModel& model, int team) {
    const StatLine& totals = model.totals[team];
    const TeamPeriods& rows = model.periods[team];
    // Shots and saves come from the totals line, fouls, corners and offsides from index 0 of the
    // period rows, in the order of page.fields.
    return printfText("%i\r%i\r%i\r%i\r%i\r", totals[kShotsSh], totals[kGoalieSaves], rows.fouls[0],
                      rows.corners[0], rows.offsides[0]);
}

std::string tableHeading(const GameModel& model, const char* title, int periods) {
    std::string heading = printfText(" %-20s ", title);
    for (int p = 1; p <= periods; ++p)
        appendf(heading, "%3s  ", periodName(p, regulationPeriods(model)).c_str());
    return heading + "- Total";
}

std::string tableRow(const GameModel& model, int team, const PeriodRow& row, int periods) {
    std::string line = paddedRight(model.teamName(team), 20, '.') + " ";
    // Period p is read at row index p; index 0, the total, follows the dash.
    for (int p = 1; p <= periods; ++p) appendf(line, "%3i  ", row[static_cast<std::size_t>(p)]);
    appendf(line, "- %3i", row[0]);
    return line;
}

void composeTable(const GameModel& model, const char* title, PeriodRow TeamPeriods::*category,
                  std::string& heading, TextLines& list) {
    const int periods = shownPeriods(model);
    heading = tableHeading(model, title, periods);
    // Cleared so each call leaves exactly two rows, visitor first.
    list.clear();
    for (int t : {kVisitor, kHome})
        list.push_back(tableRow(model, t, model.periods[t].*category, periods));
}

}  // namespace

TeamPageTexts composeTeamPage(const GameModel& model) {
    TeamPageTexts page;
    page.fields = "Shots\rSaves\rFouls\rCorners\rOffsides";
    page.visitorName = model.team[kVisitor].name.str();
    page.visitorStats = valuesText(model, kVisitor);
    page.homeName = model.team[kHome].name.str();
    page.homeStats = valuesText(model, kHome);
    composeTable(model, "Score by Period", &TeamPeriods::goals, page.goalsHeading, page.goals);
    composeTable(model, "Shots by Period", &TeamPeriods::shots, page.shotsHeading, page.shots);
    composeTable(model, "Saves by Period", &TeamPeriods::saves, page.savesHeading, page.saves);
    composeTable(model, "Corners by Period", &TeamPeriods::corners, page.cornersHeading,
                 page.corners);
    return page;
}

}  // namespace kelvo
