/*
 * Builds the player window's figures as tables for surfaces that do their own layout, and lists
 * the plays that name the player. The game line is always a column, and the season and career
 * lines become columns when the readers can combine them. Every span yields the same figure rows
 * in the same order, so tableOf can pair them row by row. A goalie table is added only when the
 * game line has goalie stats, with columns just for the spans that have them.
 */
#include "pages/player_figures.h"

#include <algorithm>
#include <string_view>

#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"
#include "stats/statistics.h"

namespace kelvo {

namespace {

using Figure = std::pair<const char*, std::string>;

std::string number(int value) {
    return std::to_string(value);
}

// ".333" for a table cell, without the blank the fixed-width lines keep in front.
std::string rate(int made, int tried) {
    std::string text = formatRate(ratio(made, tried));
    // If the text is all blanks, find_first_not_of returns npos and min clamps it to the size, so
    // everything is erased. For " .333" the result is ".333".
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

std::vector<Figure> skaterFigures(const StatLine& line, bool fieldHockey) {
    std::vector<Figure> figures = {
        {"Goals", number(line[kShotsG])},
        {"Assists", number(line[kShotsA])},
        {"Points", number(points(line))},
        {"Shots", number(line[kShotsSh])},
        {"Shot%", rate(line[kShotsG], line[kShotsSh])},
        {"Shots on goal", number(line[kShotsSog])},
        {"SOG%", rate(line[kShotsG], line[kShotsSog])},
        {"Fouls", number(line[kPenaltyFouls])},
        {"Red cards", number(line[kPenaltyRed])},
        {"Yellow cards", number(line[kPenaltyYellow])},
    };
    // fieldHockey is the same for every span in one call, so all columns still get the same number
    // of rows.
    if (fieldHockey) {
        figures.emplace_back("Green cards", number(line[kPenaltyGreen]));
        figures.emplace_back("Defensive saves", number(line[kMiscDsave]));
    }
    // Made and attempted, joined by a dash, e.g. "1-2".
    figures.emplace_back(fieldHockey ? "Penalty strokes" : "Penalty kicks",
                         printfText("%i-%i", line[kShotsPs], line[kShotsPsatt]));
    return figures;
}

// A single game has no record and no shutouts.
std::vector<Figure> goalieFigures(const GameModel& model, const StatLine& line, bool game) {
    // In the game column, Record and Shutouts are empty cells, but their rows are kept so that the
    // goalie columns line up.
    return {
        {"Games played", number(line.gp)},
        {"Minutes", printfText("%i:%02i", goalieMinutes(line), goalieSeconds(line))},
        {"Goals against", number(line[kGoalieGa])},
        {"Goals against average",
         printfText("%.2f", static_cast<double>(goalsAgainstAverage(model, line)))},
        {"Saves", number(line[kGoalieSaves])},
        {"Record",
         game ? std::string()
              : printfText("%i-%i-%i", line[kGoalieWin], line[kGoalieLoss], line[kGoalieTie])},
        {"Shutouts", game ? std::string() : number(line[kGoalieSho])},
    };
}

struct Span {
    const char* name;
    const StatLine* line;
};

// One row per figure, one column per span.
FigureTable tableOf(const char* heading, const std::vector<Span>& spans,
                    const std::vector<std::vector<Figure>>& figures) {
    FigureTable table{heading, {}, {}};
    for (const Span& span : spans) table.spans.emplace_back(span.name);
    // Row names and the row count come from the first column. The callers always pass the game
    // column first, so front() has rows to read.
    for (std::size_t row = 0; row < figures.front().size(); ++row) {
        std::vector<std::string> cells{figures.front()[row].first};
        for (const std::vector<Figure>& column : figures) cells.push_back(column[row].second);
        table.rows.push_back(std::move(cells));
    }
    return table;
}

}  // namespace

std::vector<FigureTable> playerFigureTables(const GameModel& model, const SeasonReader& season,
                                            const CareerReader& career, int team,
                                            const StatLine& line) {
    // The spans point at these locals, which stay alive until the tables, holding copied strings,
    // are returned.
    StatLine seasonLine;
    StatLine careerLine;
    std::vector<Span> spans{{"Game", &line}};
    if (season.combineWithSeason(team, line, seasonLine)) spans.push_back({"Season", &seasonLine});
    if (career.combineWithCareer(team, line, careerLine)) spans.push_back({"Career", &careerLine});
    const bool fieldHockey = model.showFhk != 0;
    std::vector<std::vector<Figure>> skater;
    for (const Span& span : spans) skater.push_back(skaterFigures(*span.line, fieldHockey));
    std::vector<FigureTable> tables{tableOf("Player", spans, skater)};
    if (!line.hasGoalieStats()) return tables;
    std::vector<Span> goalieSpans;
    std::vector<std::vector<Figure>> goalie;
    for (const Span& span : spans) {
        if (!span.line->hasGoalieStats()) continue;
        goalieSpans.push_back(span);
        // The game span is recognised by its pointer being the same as the line's, which blanks
        // its record and shutouts.
        goalie.push_back(goalieFigures(model, *span.line, span.line == &line));
    }
    tables.push_back(tableOf("Goalie", goalieSpans, goalie));
    return tables;
}

std::vector<PeriodPlays> playsInvolving(const GameModel& model, const StatLine& line) {
    std::vector<PeriodPlays> periods;
    // Plays are matched by substring on the trimmed name, so any play whose text contains "Ann
    // Lee" is counted for Ann Lee.
    const std::string key = rtrimmed(line.name.view());
    // The play lists hold periods 0 to 6: a later current period adds nothing.
    const int lastPeriod = std::min<int>(model.statusPeriod, kMaxPeriod);
    // Period 0 is skipped, and the count stops at the current status period.
    for (int period = 1; period <= lastPeriod; ++period) {
        PeriodPlays plays{periodName(period, regulationPeriods(model)), {}};
        for (const PlayEntry& entry : model.periodPlays[period]) {
            const char* text = model.playText(entry);
            // Entries whose text is null are skipped.
            if (text != nullptr && std::string_view(text).find(key) != std::string_view::npos)
                plays.plays.emplace_back(text);
        }
        // A period with no matching plays is still added, with an empty list.
        periods.push_back(std::move(plays));
    }
    return periods;
}

}  // namespace kelvo
