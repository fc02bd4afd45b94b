/*
 * Composes the player window's fixed-width texts. These are a stats memo with a header row, game,
 * season and career skater lines and a goalie section, then the player's plays by period.
 * composePlayer looks the player up by team and uniform and records both in PlayerWindowState, so
 * recomposePlayer can rebuild the texts for the same player after the model changes.
 * composePlayerFromLine first recovers the uniform from the name columns of a roster line. Each
 * header row and its stat lines must keep the same column widths.
 */
#include "pages/player_texts.h"

#include <algorithm>

#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/player_figures.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

std::string statsHeading(bool fieldHockey) {
    // Each width matches the one in skaterLine, e.g. "%5s" for Goals over "%5i". RC and YC share
    // one column group as "RC-YC".
    std::string text =
        printfText("%-6s %5s %3s %6s %5s %5s %5s %5s %5s %2s-%-2s", "", "Goals", "Ast", "Points",
                   "Shots", "Shot%", "SOG", "SOG%", "Fouls", "RC", "YC");
    // Field hockey extends the card group to "RC-YC-GC" and adds a DSave column.
    if (fieldHockey) text += printfText("-%2s %5s ", "GC", "DSave");
    return text + printfText(" %2s-%-3s", fieldHockey ? "PS" : "PK", "ATT");
}

std::string skaterLine(const char* title, const StatLine& line, bool fieldHockey) {
    std::string text = printfText(
        "%-6s %5i %3i %6i %5i %5s %5i %5s %5i %2i %2i", title, line[kShotsG], line[kShotsA],
        points(line), line[kShotsSh], formatRate(ratio(line[kShotsG], line[kShotsSh])).c_str(),
        line[kShotsSog], formatRate(ratio(line[kShotsG], line[kShotsSog])).c_str(),
        line[kPenaltyFouls], line[kPenaltyRed], line[kPenaltyYellow]);
    if (fieldHockey) text += printfText(" %2i %5i ", line[kPenaltyGreen], line[kMiscDsave]);
    // Penalty strokes or kicks are shown as made-attempted, e.g. " 1-2  ".
    return text + printfText(" %2i-%-3i", line[kShotsPs], line[kShotsPsatt]);
}

std::string goalieHeading() {
    return printfText("%-6s %3s %8s %3s %5s %5s %8s %3s", "", "GP", "Minutes", "GA", "GAAvg",
                      "Saves", "Record", "Sho");
}

// A single game has no record and no shutouts.
std::string gameGoalieLine(const GameModel& model, const StatLine& line) {
    // The record and shutout columns are padded blank so that the line keeps the header's width.
    return printfText("%-6s %3i %5i:%02i %3i %5.2f %5i %8s %3s", "Game", line.gp,
                      goalieMinutes(line), goalieSeconds(line), line[kGoalieGa],
                      static_cast<double>(goalsAgainstAverage(model, line)), line[kGoalieSaves], "",
                      "");
}

std::string seasonGoalieLine(const GameModel& model, const char* title, const StatLine& line) {
    const std::string record =
        printfText("%i-%i-%i", line[kGoalieWin], line[kGoalieLoss], line[kGoalieTie]);
    // The record is pre-formatted as "W-L-T" so it fits one 8-column field.
    return printfText("%-6s %3i %5i:%02i %3i %5.2f %5i %8s %3i", title, line.gp,
                      goalieMinutes(line), goalieSeconds(line), line[kGoalieGa],
                      static_cast<double>(goalsAgainstAverage(model, line)), line[kGoalieSaves],
                      record.c_str(), line[kGoalieSho]);
}

}  // namespace

void composePlayerStats(const GameModel& model, const SeasonReader& season,
                        const CareerReader& career, int team, const StatLine& line,
                        PlayerTexts& texts) {
    texts.gameStats =
        printfText("Game statistics for #%s - %s", line.uni.c_str(), line.name.c_str());
    TextLines& memo = texts.stats;
    // The memo is rebuilt from scratch on each call.
    memo.clear();
    StatLine seasonLine;
    StatLine careerLine;
    const bool seasonFound = season.combineWithSeason(team, line, seasonLine);
    const bool careerFound = career.combineWithCareer(team, line, careerLine);
    const bool fieldHockey = model.showFhk != 0;
    memo.push_back(statsHeading(fieldHockey));
    // One blank line follows the header row. Two blank lines separate the skater lines from the
    // goalie section.
    memo.emplace_back();
    memo.push_back(skaterLine("Game", line, fieldHockey));
    if (seasonFound) memo.push_back(skaterLine("Season", seasonLine, fieldHockey));
    if (careerFound) memo.push_back(skaterLine("Career", careerLine, fieldHockey));
    memo.emplace_back();
    memo.emplace_back();
    if (line.hasGoalieStats()) {
        memo.push_back(goalieHeading());
        memo.emplace_back();
        memo.push_back(gameGoalieLine(model, line));
    }
    if (seasonFound && seasonLine.hasGoalieStats())
        memo.push_back(seasonGoalieLine(model, "Season", seasonLine));
    if (careerFound && careerLine.hasGoalieStats())
        memo.push_back(seasonGoalieLine(model, "Career", careerLine));
}

void composePlayerPlays(const GameModel& model, const StatLine& line, PlayerTexts& texts) {
    texts.playsHeading =
        printfText("Plays involving #%s - %s", line.uni.c_str(), line.name.c_str());
    texts.plays.clear();
    for (const PeriodPlays& period : playsInvolving(model, line)) {
        // Each period reads as "1st period", with its plays indented two spaces below it.
        texts.plays.push_back(period.period + " period");
        for (const std::string& play : period.plays) texts.plays.push_back("  " + play);
    }
}

namespace {

// Only a player of the roster opens: a free slot would show a blank player with every play.
std::optional<StatLine> lookUpPlayer(const GameModel& model, int team, std::string_view uni) {
    // Any team index other than the two teams finds nothing.
    if (team != kVisitor && team != kHome) return std::nullopt;
    const StatLine* line = model.findPlayerByUni(team, uni);
    // A copy is returned, so callers hold no pointer into the model.
    return line ? std::optional<StatLine>(*line) : std::nullopt;
}

}  // namespace

PlayerLookup composePlayer(const GameModel& model, const SeasonReader& season,
                           const CareerReader& career, PlayerWindowState& state, int team,
                           std::string_view uni) {
    PlayerLookup result;
    const std::optional<StatLine> line = lookUpPlayer(model, team, uni);
    if (!line) {
        // On failure the message names the team and uniform asked for, and the state keeps the
        // previously shown player.
        result.message =
            printfText("Could not locate team=%i uni=%s", team, std::string(uni).c_str());
        return result;
    }
    // The state is updated only once the player has been found.
    state.playerTeam = team;
    state.playerUni = std::string(uni);
    composePlayerStats(model, season, career, team, *line, result.texts);
    composePlayerPlays(model, *line, result.texts);
    result.texts.caption = printfText("#%s - %s", line->uni.c_str(), line->name.c_str());
    result.shown = true;
    return result;
}

bool recomposePlayer(const GameModel& model, const SeasonReader& season, const CareerReader& career,
                     const PlayerWindowState& state, PlayerTexts& texts) {
    const int team = state.playerTeam;
    const std::optional<StatLine> line = lookUpPlayer(model, team, state.playerUni);
    // If the player is no longer found, for example after their uniform has gone, the texts are
    // left unchanged and false is returned.
    if (!line) return false;
    // The caption is not rebuilt here; it keeps the value set when the player was first shown.
    composePlayerStats(model, season, career, team, *line, texts);
    composePlayerPlays(model, *line, texts);
    return true;
}

PlayerLookup composePlayerFromLine(const GameModel& model, const SeasonReader& season,
                                   const CareerReader& career, PlayerWindowState& state, int team,
                                   std::string_view lineText) {
    // The name is read from columns 3 to 22 of a roster line made with "%-2s %s", e.g. "9  Ann
    // Lee" gives "Ann Lee". A line of three characters or fewer gives an empty name.
    const std::string_view name = lineText.size() > 3 ? lineText.substr(3, 20) : std::string_view();
    // An invalid team gives an empty uniform, which composePlayer then reports as not located.
    const std::string uni = team == kVisitor || team == kHome ? model.uniByName(team, name) : "";
    return composePlayer(model, season, career, state, team, uni);
}

}  // namespace kelvo
