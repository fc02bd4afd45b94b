/*
 * Builds the plain-text box score of a game and provides statistics helpers for other pages.
 * buildBoxScore first sums each team's players into model.totals. It then appends the by-period
 * goals and shots tables side by side, followed by goalie rows and skater rows; each visitor and
 * home pair is joined into two 40-character halves. The goalie and skater sections sort the
 * model's player tables by uniform in place, so the model keeps that order afterwards. Counter
 * arithmetic wraps at 32 bits rather than overflowing.
 */
#include "stats/statistics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// Figures come from files anyone can write: sums wrap instead of overflowing.
int32_t wrappingAdd(int32_t a, int32_t b) {
    // Adding as unsigned wraps modulo 2^32 with defined behaviour, and converting back gives the
    // wrapped signed value.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Same wrapping rule for products, as used by points and the game length.
int32_t wrappingMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Sort key: a numbered uniform sorts by toInt's value, the team line "TM" as 100 and a blank
// uniform as 999. So the team line follows uniforms up to 99, and blank uniforms come last.
int uniformKey(const StatLine& line) {
    if (isBlank(line.uni.view())) return 999;
    if (line.uni == "TM") return 100;
    return toInt(line.uni.view());
}

template <typename Key>
void sortEachTeam(GameModel& model, Key key) {
    // stable_sort keeps file order among equal keys, for example two players with the same
    // uniform.
    for (auto& table : model.players)
        std::stable_sort(table.begin(), table.end(),
                         [&](const StatLine& a, const StatLine& b) { return key(a) < key(b); });
}

// Uniform, display name, then dots up to 20 characters.
std::string nameColumn(const StatLine& line, bool emptyNetForTeam) {
    // Only the goalie table shows the team line as EMPTY NET.
    const std::string shown =
        emptyNetForTeam && line.uni == "TM" ? std::string("EMPTY NET") : displayName(line);
    // Uniform "7" with name "Smith" gives " 7 Smith", then dots up to " 7 Smith............". A
    // uniform longer than two characters pushes the column past 20, and resize cuts off the name's
    // end.
    std::string column = printfText("%2s ", rtrimmed(line.uni.view()).c_str());
    column += shown.substr(0, 17);
    column = rtrimmed(column);
    column.resize(20, '.');
    return column;
}

// Seconds print with two digits, so 59 minutes and 5 seconds shows as " 59:05".
std::string goalieLine(const StatLine& line) {
    return printfText("%-*s %2i %2i %3i:%02i", 20, nameColumn(line, true).c_str(),
                      line[kGoalieSaves], line[kGoalieGa], line[kGoalieMinutes],
                      line[kGoalieSeconds]);
}

std::string skaterLine(const StatLine& line) {
    // Sh, G and A run together at two digits each, so a three-digit value pushes the rest of the
    // row to the right.
    return printfText("%-*s %2i%2i%2i %3i %2i-%-2i", 20, nameColumn(line, false).c_str(),
                      line[kShotsSh], line[kShotsG], line[kShotsA], line[kShotsSog],
                      line[kPenaltyYellow], line[kPenaltyRed]);
}

std::string joinHalves(const std::string& visitor, const std::string& home) {
    // Each half is padded to 40 characters but never cut, so an overlong visitor half shifts the
    // home half right.
    return printfText("%-40s%-40s", visitor.c_str(), home.c_str());
}

// Appends the visitor and home rows side by side, skipping pairs that are all blank.
void appendRows(TextLines& lines, const std::array<std::vector<std::string>, 2>& rows,
                std::size_t count) {
    // The shorter team's list is padded with empty strings so that rows stay paired by index.
    for (std::size_t r = 0; r < count; ++r) {
        const std::string joined = joinHalves(r < rows[kVisitor].size() ? rows[kVisitor][r] : "",
                                              r < rows[kHome].size() ? rows[kHome][r] : "");
        if (!isBlank(joined)) lines.push_back(joined);
    }
}

void appendTeamTables(const GameModel& model, TextLines& lines) {
    TextLines goals;
    TextLines shots;
    buildPeriodTable(model, goals, PeriodTableKind::Goals);
    buildPeriodTable(model, shots, PeriodTableKind::Shots);
    // goals[0] and shots[0] are the header lines. buildPeriodTable pushes a header, the visitor
    // row, the home row and a blank line, and the blank lines are not used here.
    lines.push_back(joinHalves(goals[0] + "   SOG", shots[0] + "   Foul Corn Offs"));
    for (int t = kVisitor; t <= kHome; ++t) {
        const TeamPeriods& rows = model.periods[t];
        // Index t + 1 skips the header line. Fouls, corners and offsides come from slot 0, the
        // same slot buildPeriodTable prints as the total.
        lines.push_back(joinHalves(goals[t + 1] + printfText("   %3i", model.totals[t][kShotsSog]),
                                   shots[t + 1] + printfText("   %4i %4i %4i", rows.fouls[0],
                                                             rows.corners[0], rows.offsides[0])));
    }
}

void appendGoalies(GameModel& model, TextLines& lines) {
    // "%-*.*s" with 20 and 20 pads or cuts the team name to exactly 20 characters.
    static constexpr const char* kHeader = "%-*.*s Sv GA    Min";
    lines.push_back(joinHalves(printfText(kHeader, 20, 20, model.team[kVisitor].name.c_str()),
                               printfText(kHeader, 20, 20, model.team[kHome].name.c_str())));
    // This sorts the model itself, so goalie rows come in uniform order.
    sortPlayersByUniform(model);
    std::array<std::vector<std::string>, 2> rows;
    for (int t = kVisitor; t <= kHome; ++t) {
        // Each team gets two slots whether or not it has goalies; appendRows drops a pair only
        // when both teams' slots are blank.
        rows[t].resize(2);
        if (const StatLine* teamLine = model.findOrClaimPlayerByUni(t, "TM"))
            rows[t][0] = printfText("%s %s", teamLine->uni.c_str(), teamLine->name.c_str());
        std::size_t next = 0;
        for (const StatLine& line : model.players[t]) {
            // At most two goalie lines per team are filled.
            if (next == 2) break;
            if (line.hasGoalieStats()) rows[t][next++] = goalieLine(line);
        }
    }
    appendRows(lines, rows, 2);
}

void appendSkaters(GameModel& model, TextLines& lines) {
    static constexpr const char* kHeader = "%-*.*s Sh G A SOG YC-RC";
    lines.push_back(joinHalves(printfText(kHeader, 20, 20, model.team[kVisitor].name.c_str()),
                               printfText(kHeader, 20, 20, model.team[kHome].name.c_str())));
    sortPlayersByUniform(model);
    std::array<std::vector<std::string>, 2> rows;
    for (int t = kVisitor; t <= kHome; ++t) {
        for (const StatLine& line : model.players[t]) {
            // At most 40 skater rows per team; a player is listed if they have skater stats or a
            // nonzero gp.
            if (rows[t].size() == 40) break;
            if (line.hasSkaterStats() || line.gp != 0) rows[t].push_back(skaterLine(line));
        }
    }
    appendRows(lines, rows, 40);
}

}  // namespace

// Each call clears the totals and rebuilds them from zero, so calling twice does not double them.
// Every entry in the team's player table is added, including the TM line if present.
void computeTeamTotals(GameModel& model) {
    for (int t = kVisitor; t <= kHome; ++t) {
        StatLine& totals = model.totals[t];
        totals.clear();
        totals.name = "Totals.........";
        for (const StatLine& line : model.players[t])
            for (int c = 0; c < kCounterCount; ++c)
                totals.stat[c] = wrappingAdd(totals.stat[c], line.stat[c]);
    }
}

std::string displayName(const StatLine& line) {
    // A player with a blank name is shown by uniform instead.
    return isBlank(line.name.view()) ? line.uni.str() : line.name.str();
}

void sortPlayersByUniform(GameModel& model) {
    sortEachTeam(model, uniformKey);
}

void sortPlayersByGoalieOrder(GameModel& model) {
    // Goalies are ordered by their kGoalieOrder counter, and ties keep their previous order.
    sortEachTeam(model, [](const StatLine& line) { return line[kGoalieOrder]; });
}

// Drops the leading zero but keeps the width: 0.333 becomes " .333" and -0.250 becomes " -.250".
// Values of 1 or more, such as 1.000, stay unchanged.
std::string formatRate(float value) {
    std::string text = printfText("%.3f", static_cast<double>(value));
    if (text.starts_with('0'))
        text[0] = ' ';
    else if (text.starts_with("-0"))
        text.replace(0, 2, " -");
    return text;
}

float ratio(int32_t a, int32_t b) {
    // A zero denominator gives 0 instead of dividing by zero.
    if (b == 0) return 0.0f;
    return static_cast<float>(a) / static_cast<float>(b);
}

int32_t goalieMinutes(const StatLine& line) {
    // Whole minutes held in the seconds counter carry over: 58 minutes and 125 seconds give 60.
    return wrappingAdd(line[kGoalieMinutes], line[kGoalieSeconds] / 60);
}

int32_t goalieSeconds(const StatLine& line) {
    // With 125 seconds this gives 5, matching the carry in goalieMinutes.
    return line[kGoalieSeconds] % 60;
}

int32_t points(const StatLine& line) {
    // Goals count double: 3 goals and 1 assist give 7.
    return wrappingAdd(wrappingMul(2, line[kShotsG]), line[kShotsA]);
}

float goalsAgainstAverage(const GameModel& model, const StatLine& line) {
    // The time played is summed as a float: huge minute counts lose precision, never the sign.
    const float played =
        static_cast<float>(line[kGoalieMinutes]) * 60.0f + static_cast<float>(line[kGoalieSeconds]);
    // A goalie with no time played gets 0 instead of a division by zero.
    if (played == 0.0f) return 0.0f;
    // Goals against are scaled to a full game. Three 20-minute periods make 3600 seconds, so 2
    // against in 30:00 (1800 seconds) gives 3600 × 2 / 1800 = 4.0.
    const int32_t gameSeconds =
        wrappingMul(wrappingMul(model.rulesPrds(), model.rulesMinutes()), 60);
    const float against = static_cast<float>(gameSeconds) * static_cast<float>(line[kGoalieGa]);
    return against / played;
}

std::string periodLabel(int period, int regulation) {
    // Outside 1..kMaxPeriod the label is an empty string.
    if (period < 1 || period > kMaxPeriod) return {};
    return periodBoxLabel(period, regulation);
}

void buildPeriodTable(const GameModel& model, TextLines& lines, PeriodTableKind kind) {
    // The by-period rows hold six periods: a later period adds no column.
    const int shown = std::min<int>(model.statusPeriod, kMaxPeriod);
    std::string header = kind == PeriodTableKind::Goals ? "Goals " : "Shots ";
    for (int p = 1; p <= shown; ++p)
        header += printfText("%2s ", periodLabel(p, regulationPeriods(model)).c_str());
    lines.push_back(header + " Tot");
    for (int t = kVisitor; t <= kHome; ++t) {
        const PeriodRow& row =
            kind == PeriodTableKind::Goals ? model.periods[t].goals : model.periods[t].shots;
        // The team id is right-aligned and cut to four characters, followed by two spaces before
        // the first period.
        std::string text = printfText("%4.4s ", model.team[t].id.c_str()) + " ";
        // row[p] holds period p, while row[0] is printed last, after a dash, as the total.
        for (int p = 1; p <= shown; ++p) text += printfText("%2i ", row[p]);
        lines.push_back(text + printfText("-%3i", row[0]));
    }
    // A blank line closes each table, so four lines are appended per call.
    lines.emplace_back();
}

void buildBoxScore(GameModel& model, TextLines& lines) {
    // Totals must come first, because appendTeamTables reads each team's SOG total from them.
    computeTeamTotals(model);
    appendTeamTables(model, lines);
    lines.emplace_back();
    appendGoalies(model, lines);
    lines.emplace_back();
    appendSkaters(model, lines);
}

}  // namespace kelvo
