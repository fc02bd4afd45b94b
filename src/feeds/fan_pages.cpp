/*
 * Builds the fan view's seven pages as JSON strings, plus a small index document that names them.
 * Each page builder opens a page object with beginPage, adds sections through a JsonWriter, and
 * closes it with endPage, which takes the text. Most sections are Table objects that write their
 * own opening and closing JSON. Cell text comes from the model's figures and from GameFacts, which
 * supplies names, clocks and the text form of raw model strings. fanViewJson lists each page's id
 * and title with a tag hashed from its body, then splices the snapshot's moments into that
 * listing.
 */
#include "feeds/fan_pages.h"

#include <algorithm>
#include <optional>

#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"
#include "game/periods.h"
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"
#include "stats/statistics.h"

namespace kelvo {

namespace {

// Indexed by team number: "V" at index 0, "H" at index 1; playsPage and statsPage index it with
// kVisitor and kHome.
constexpr const char* kSides[] = {"V", "H"};

// One table of the page. The figures are those of the viewer's pages: the same fields of the same
// model, written as the viewer writes them.
class Table {
public:
    // The table object stays open in the writer from construction to destruction, so nothing else
    // may be written to the same writer in between; callers close a table by ending its scope
    // before starting the next section. columns or columnList must come before the first row,
    // because "cols" is written as soon as it is called.
    Table(JsonWriter& json, std::string_view heading, std::string_view team = {}) : json_(json) {
        json_.beginObject().field("kind", "table").field("heading", heading);
        if (!team.empty()) json_.field("team", team);
    }
    // numericFrom: the first column of figures, set right.
    Table& columns(std::initializer_list<std::string_view> names, int numericFrom) {
        json_.key("cols").beginArray();
        for (std::string_view name : names) json_.value(name);
        return columns(numericFrom);
    }
    Table& columnList(const std::vector<std::string>& names, int numericFrom) {
        json_.key("cols").beginArray();
        for (const std::string& name : names) json_.value(name);
        return columns(numericFrom);
    }
    // A player's row carries the uniform, so that the page can open the player's figures.
    Table& row(const std::vector<std::string>& cells, std::string_view uni = {},
               bool total = false) {
        // "rows" is opened by the first row only, so that the column list above it has already
        // been closed.
        if (!rowsOpen_) {
            json_.key("rows").beginArray();
            rowsOpen_ = true;
        }
        json_.beginObject().key("cells").beginArray();
        for (const std::string& cell : cells) json_.value(cell);
        json_.endArray();
        if (!uni.empty()) json_.field("uni", uni);
        if (total) json_.field("total", true);
        json_.endObject();
        return *this;
    }
    // A table given no rows still gets an empty "rows" array; the destructor then closes that
    // array and the table object.
    ~Table() {
        if (!rowsOpen_) json_.key("rows").beginArray();
        json_.endArray().endObject();
    }

private:
    // Closes the "cols" array both public overloads opened. "num" is the zero-based index of the
    // first figure column; a value equal to the column count, as in roster and the scoring tables,
    // leaves no column set right.
    Table& columns(int numericFrom) {
        json_.endArray();
        json_.field("num", numericFrom);
        return *this;
    }
    JsonWriter& json_;
    bool rowsOpen_ = false;
};

std::string number(int32_t value) {
    return std::to_string(value);
}

// Strips spaces at both ends only, so " 7 " becomes "7"; text made only of spaces, or empty text,
// gives an empty string.
std::string trimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A roster line's player as the facts name them; a line without a name by its uniform.
std::string nameOf(const GameFacts& facts, int team, const StatLine& line) {
    // Looked up by uniform; with no facts for that uniform, the roster line's own display name is
    // trimmed and passed through facts.text.
    const PersonFacts* player = facts.player(team, line.uni.view());
    return player != nullptr ? player->name : facts.text(trimmedText(displayName(line)));
}

// Opens the page object and its "sections" array; endPage must close both before take() returns a
// whole page.
void beginPage(JsonWriter& json, std::string_view id, std::string_view title) {
    json.beginObject().field("id", id).field("title", title).key("sections").beginArray();
}

std::string endPage(JsonWriter& json) {
    json.endArray().endObject();
    return json.take();
}

void factsSection(JsonWriter& json, std::string_view heading,
                  const std::vector<std::pair<std::string, std::string>>& items) {
    json.beginObject().field("kind", "facts").field("heading", heading).key("items").beginArray();
    for (const auto& [label, value] : items) json.beginArray().value(label).value(value).endArray();
    json.endArray().endObject();
}

void roster(JsonWriter& json, const GameModel& model, const GameFacts& facts, int team) {
    // The Table's destructor closes this roster when roster returns, so the next roster can follow
    // in the same writer.
    Table table(json, facts.teams[team].name, kSides[team]);
    table.columns({"##", "Player"}, 2);
    for (const StatLine& player : model.players[team]) {
        // Lines with a blank name are left out of the roster, whatever figures they carry.
        if (isBlank(player.name.view())) continue;
        table.row({trimmedText(player.uni.view()), nameOf(facts, team, player)}, player.uni.view());
    }
}

std::string generalPage(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    beginPage(json, "general", "General info");
    {
        Table teams(json, "Teams");
        teams.columns({"Team", "Code", "Record"}, 3);
        for (int team : {kVisitor, kHome}) {
            teams.row({facts.teams[team].name, facts.teams[team].id,
                       facts.text(model.team[team].record.view())});
        }
    }
    std::vector<std::pair<std::string, std::string>> game = {
        {"Date", facts.text(model.venue.date.view())},
        {"Site", facts.location},
        {"Start time", facts.text(model.venue.start.view())}};
    // An attendance of 0 leaves the line out rather than printing 0.
    if (model.venue.attend != 0) game.emplace_back("Attendance", number(model.venue.attend));
    std::string officials;
    // The first three officials, as the viewer shows them.
    for (std::size_t i = 0; i < 3; ++i) {
        if (isBlank(model.official[i].view())) continue;
        if (!officials.empty()) officials += "; ";
        // wholeText is given both the whole and the short form of each official. Officials with a
        // blank short entry are skipped, so "; " only separates names that were shown. The
        // Officials line is added even when all three are blank.
        officials += facts.text(wholeText(model.wholeOfficial[i], model.official[i]));
    }
    game.emplace_back("Officials", officials);
    for (const std::string& note : facts.notes) game.emplace_back("Note", note);
    factsSection(json, "Game", game);
    roster(json, model, facts, kVisitor);
    roster(json, model, facts, kHome);
    return endPage(json);
}

// Gives the first heading, then one label for each period 1..periods. With periods at 3, first
// "Team" and label periodLabel, the result is Team followed by the three labels periodLabel gives
// for periods 1, 2 and 3.
std::vector<std::string> periodColumns(std::string_view first, int periods,
                                       std::string (*label)(int, int), int regulation) {
    std::vector<std::string> names{std::string(first)};
    for (int p = 1; p <= periods; ++p) names.push_back(label(p, regulation));
    return names;
}

// The figures a game keeps besides the shots, with their short headings.
struct KeptFigure {
    const char* heading;
    // A pointer to the TeamPeriods row holding this figure; index 0 of that row is the game total.
    PeriodRow TeamPeriods::*row;
};

// Keeps the order Foul, corners, offsides, and only the figures the facts say the game keeps. The
// corners heading is "Corn" when the facts call them "Corners", else "PC".
std::vector<KeptFigure> keptFigures(const GameFacts& facts) {
    std::vector<KeptFigure> kept;
    if (facts.keepsFouls) kept.push_back({"Foul", &TeamPeriods::fouls});
    if (facts.keepsCorners)
        kept.push_back({facts.cornersName == "Corners" ? "Corn" : "PC", &TeamPeriods::corners});
    if (facts.keepsOffsides) kept.push_back({"Offs", &TeamPeriods::offsides});
    return kept;
}

void boxPeriodTables(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    // Capped at kMaxPeriod but not raised to 1, so a statusPeriod of 0 or less writes no period
    // columns, only the totals.
    const int shown = std::min<int>(model.statusPeriod, kMaxPeriod);
    {
        std::vector<std::string> names =
            periodColumns("Team", shown, periodLabel, regulationPeriods(model));
        names.insert(names.end(), {"Tot", "SOG"});
        Table goals(json, "Goals");
        goals.columnList(names, 1);
        for (int team : {kVisitor, kHome}) {
            std::vector<std::string> cells{facts.teams[team].id};
            // Periods run from 1; index 0 of each row holds the game total, which goes in the Tot
            // column after them.
            for (int p = 1; p <= shown; ++p) cells.push_back(number(model.periods[team].goals[p]));
            cells.push_back(number(model.periods[team].goals[0]));
            cells.push_back(number(model.totals[team][kShotsSog]));
            goals.row(cells);
        }
    }
    std::vector<std::string> names =
        periodColumns("Team", shown, periodLabel, regulationPeriods(model));
    names.emplace_back("Tot");
    const std::vector<KeptFigure> kept = keptFigures(facts);
    for (const KeptFigure& figure : kept) names.emplace_back(figure.heading);
    Table shots(json, "Shots");
    shots.columnList(names, 1);
    for (int team : {kVisitor, kHome}) {
        const TeamPeriods& rows = model.periods[team];
        std::vector<std::string> cells{facts.teams[team].id};
        for (int p = 1; p <= shown; ++p) cells.push_back(number(rows.shots[p]));
        cells.push_back(number(rows.shots[0]));
        // Only the total of each kept figure is shown, not its value for each period.
        for (const KeptFigure& figure : kept) cells.push_back(number((rows.*figure.row)[0]));
        shots.row(cells);
    }
}

// Only the goalie table passes true, so the team line with uniform "TM" reads "EMPTY NET" there,
// and is named as usual in the player table.
std::string boxName(const GameFacts& facts, int team, const StatLine& line, bool emptyNetForTeam) {
    return emptyNetForTeam && line.uni == "TM" ? std::string("EMPTY NET")
                                               : nameOf(facts, team, line);
}

// At most two goalies and forty players a team, as the box score holds them.
constexpr std::size_t kBoxGoalies = 2;
constexpr std::size_t kBoxPlayers = 40;

// Each table takes the first lines in roster order that qualify, stopping at kBoxGoalies or
// kBoxPlayers. Lines that do not qualify are skipped and do not count toward the cap.
void boxTeam(JsonWriter& json, const GameModel& model, const GameFacts& facts, int team) {
    const std::string& name = facts.teams[team].name;
    {
        Table goalies(json, name + " goalies", kSides[team]);
        goalies.columns({"##", "Goalie", "Sv", "GA", "Min"}, 2);
        std::size_t shown = 0;
        for (const StatLine& line : model.players[team]) {
            if (shown == kBoxGoalies) break;
            if (!line.hasGoalieStats()) continue;
            ++shown;
            // Minutes and seconds are printed as m:ss, so 58 and 7 give "58:07".
            goalies.row({trimmedText(line.uni.view()), boxName(facts, team, line, true),
                         number(line[kGoalieSaves]), number(line[kGoalieGa]),
                         printfText("%i:%02i", line[kGoalieMinutes], line[kGoalieSeconds])},
                        line.uni.view());
        }
    }
    Table players(json, name, kSides[team]);
    players.columns({"##", "Player", "Sh", "G", "A", "SOG", "YC-RC"}, 2);
    std::size_t shown = 0;
    for (const StatLine& line : model.players[team]) {
        if (shown == kBoxPlayers) break;
        // A player with no skater figures still appears if gp is nonzero.
        if (!line.hasSkaterStats() && line.gp == 0) continue;
        ++shown;
        players.row(
            {trimmedText(line.uni.view()), boxName(facts, team, line, false),
             number(line[kShotsSh]), number(line[kShotsG]), number(line[kShotsA]),
             number(line[kShotsSog]), printfText("%i-%i", line[kPenaltyYellow], line[kPenaltyRed])},
            line.uni.view());
    }
}

std::string summaryPage(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    beginPage(json, "summary", "Summary");
    boxPeriodTables(json, model, facts);
    boxTeam(json, model, facts, kVisitor);
    boxTeam(json, model, facts, kHome);
    return endPage(json);
}

void byPeriodTable(JsonWriter& json, const GameModel& model, const GameFacts& facts,
                   std::string_view heading, PeriodRow TeamPeriods::*category) {
    // Clamped at both ends, unlike the summary's period tables, so a negative statusPeriod gives
    // no period columns rather than an empty loop by chance.
    const int shown = std::clamp(model.statusPeriod, 0, kMaxPeriod);
    std::vector<std::string> names =
        periodColumns("Team", shown, periodName, regulationPeriods(model));
    names.emplace_back("Total");
    Table table(json, heading);
    table.columnList(names, 1);
    for (int team : {kVisitor, kHome}) {
        const PeriodRow& row = model.periods[team].*category;
        std::vector<std::string> cells{facts.teams[team].name};
        for (int p = 1; p <= shown; ++p) cells.push_back(number(row[static_cast<std::size_t>(p)]));
        cells.push_back(number(row[0]));
        table.row(cells);
    }
}

// Shots and saves, then the figures the game keeps: a statistic the file does not keep is left
// out rather than shown as 0.
void compareTable(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    Table compare(json, "Team stats");
    compare.columns({std::string_view("Category"), std::string_view(facts.teams[kVisitor].name),
                     std::string_view(facts.teams[kHome].name)},
                    1);
    // value is any callable from team number to a figure. Each row is the category name, then the
    // visitor's figure, then the home team's figure, matching the column order above.
    const auto row = [&](std::string_view category, auto value) {
        compare.row({std::string(category), number(value(kVisitor)), number(value(kHome))});
    };
    row("Shots", [&](int team) { return model.totals[team][kShotsSh]; });
    row("Saves", [&](int team) { return model.totals[team][kGoalieSaves]; });
    if (facts.keepsFouls) row("Fouls", [&](int team) { return model.periods[team].fouls[0]; });
    if (facts.keepsCorners)
        row(facts.cornersName, [&](int team) { return model.periods[team].corners[0]; });
    if (facts.keepsOffsides)
        row("Offsides", [&](int team) { return model.periods[team].offsides[0]; });
}

std::string teamPage(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    beginPage(json, "team", "Team stats");
    compareTable(json, model, facts);
    byPeriodTable(json, model, facts, "Score by Period", &TeamPeriods::goals);
    byPeriodTable(json, model, facts, "Shots by Period", &TeamPeriods::shots);
    byPeriodTable(json, model, facts, "Saves by Period", &TeamPeriods::saves);
    // The corners row by period appears only when corners are kept; its heading uses the game's
    // own name for them.
    if (facts.keepsCorners)
        byPeriodTable(json, model, facts, facts.cornersName + " by Period", &TeamPeriods::corners);
    return endPage(json);
}

// True when any stat slot of the line is nonzero; gp is not among them.
bool hasAnyStat(const StatLine& line) {
    return std::any_of(line.stat.begin(), line.stat.end(), [](int32_t v) { return v != 0; });
}

// fouls: the player's fouls; none where the game keeps none.
std::vector<std::string> playerCells(const GameModel& model, const StatLine& line,
                                     const std::string& uni, const std::string& name,
                                     const std::optional<std::string>& fouls) {
    // The order here must match the headings playersTable builds: Goals, Ast, Shots, SOG, then
    // Fouls when kept, RC, YC, and GC and DSave when showFhk is nonzero. A change to one needs the
    // same change to the other.
    std::vector<std::string> cells = {uni,
                                      name,
                                      number(line[kShotsG]),
                                      number(line[kShotsA]),
                                      number(line[kShotsSh]),
                                      number(line[kShotsSog])};
    if (fouls) cells.push_back(*fouls);
    cells.insert(cells.end(), {number(line[kPenaltyRed]), number(line[kPenaltyYellow])});
    if (model.showFhk != 0)
        cells.insert(cells.end(), {number(line[kPenaltyGreen]), number(line[kMiscDsave])});
    return cells;
}

// A game that shows no fouls (field hockey) has no Fouls column.
void playersTable(JsonWriter& json, const GameModel& model, const GameFacts& facts, int team) {
    const bool foulsKept = model.showFouls != 0;
    std::vector<std::string> names = {"##", "Player", "Goals", "Ast", "Shots", "SOG"};
    if (foulsKept) names.emplace_back("Fouls");
    names.insert(names.end(), {"RC", "YC"});
    if (model.showFhk != 0) names.insert(names.end(), {"GC", "DSave"});
    Table table(json, "Players", kSides[team]);
    table.columnList(names, 2);
    // A player with no fouls shows "-", while the totals row, called with dashForNone false, shows
    // "0". The lambda gives no Fouls cell at all where showFouls is 0.
    const auto fouls = [&](const StatLine& line, bool dashForNone) -> std::optional<std::string> {
        if (!foulsKept) return std::nullopt;
        return dashForNone && line[kPenaltyFouls] == 0 ? "-" : number(line[kPenaltyFouls]);
    };
    for (const StatLine& line : model.players[team]) {
        // A line appears if it has any stat or a nonzero gp. The team line "TM" is always left out
        // of the list, because its figures already show in the totals row.
        if (!hasAnyStat(line) && line.gp == 0) continue;
        if (line.uni == "TM") continue;
        table.row(playerCells(model, line, trimmedText(line.uni.view()), nameOf(facts, team, line),
                              fouls(line, true)),
                  line.uni.view());
    }
    const StatLine& totals = model.totals[team];
    table.row(playerCells(model, totals, "", "Team totals", fouls(totals, false)), {}, true);
}

// Only one decision is shown; a win is checked before a loss, and a loss before a tie.
const char* decisionText(const StatLine& line) {
    if (line[kGoalieWin] != 0) return "W";
    if (line[kGoalieLoss] != 0) return "L";
    if (line[kGoalieTie] != 0) return "T";
    return "";
}

std::vector<std::string> goalieCells(const StatLine& line, const std::string& uni,
                                     const std::string& name, const std::string& decision) {
    return {uni,
            name,
            decision,
            printfText("%i:%02i", line[kGoalieMinutes], line[kGoalieSeconds]),
            number(line[kGoalieGa]),
            number(line[kGoalieSaves])};
}

std::vector<std::string> savesCells(const StatLine& line, int periods, const std::string& uni,
                                    const std::string& name) {
    std::vector<std::string> cells = {uni, name};
    // Saves for period p are held in consecutive stat slots starting at kGoalieSaveByPrd1; for
    // example, period 3 reads slot kGoalieSaveByPrd1 + 2.
    for (int p = 1; p <= periods; ++p)
        cells.push_back(number(line.stat[kGoalieSaveByPrd1 + p - 1]));
    return cells;
}

// The goalie list runs in the goalie order the scoring program gives.
std::vector<const StatLine*> goaliesInOrder(const GameModel& model, int team) {
    // The pointers point into model.players; they hold only while that roster is not changed,
    // which this file never does.
    std::vector<const StatLine*> goalies;
    for (const StatLine& line : model.players[team]) {
        if (line.hasGoalieStats()) goalies.push_back(&line);
    }
    // stable_sort keeps roster order among goalies with the same kGoalieOrder value.
    std::stable_sort(goalies.begin(), goalies.end(), [](const StatLine* a, const StatLine* b) {
        return (*a)[kGoalieOrder] < (*b)[kGoalieOrder];
    });
    return goalies;
}

// The saves by period get a table of their own, so that neither needs the width of both.
void goaliesTables(JsonWriter& json, const GameModel& model, const GameFacts& facts, int team) {
    const std::vector<const StatLine*> goalies = goaliesInOrder(model, team);
    {
        Table table(json, "Goalies", kSides[team]);
        table.columns({"##", "Goalie", "Dec", "Minutes", "GA", "Saves"}, 3);
        for (const StatLine* line : goalies)
            table.row(goalieCells(*line, trimmedText(line->uni.view()), nameOf(facts, team, *line),
                                  decisionText(*line)),
                      line->uni.view());
        table.row(goalieCells(model.totals[team], "", "Team totals", ""), {}, true);
    }
    // Capped at the number of per-period save slots, so periods beyond kSaveByPrdPeriods get no
    // column.
    const int periods = std::min(model.statusPeriod, kSaveByPrdPeriods);
    std::vector<std::string> names = {"##", "Goalie"};
    for (int p = 1; p <= periods; ++p)
        names.push_back(periodName(p, regulationPeriods(model)).empty()
                            ? number(p)
                            : periodName(p, regulationPeriods(model)));
    Table table(json, "Saves by period", kSides[team]);
    table.columnList(names, 2);
    for (const StatLine* line : goalies)
        table.row(
            savesCells(*line, periods, trimmedText(line->uni.view()), nameOf(facts, team, *line)),
            line->uni.view());
    table.row(savesCells(model.totals[team], periods, "", "Team totals"), {}, true);
}

std::string statsPage(const GameModel& model, const GameFacts& facts, int team) {
    JsonWriter json;
    // The page id is chosen from the side letter: "home" for "H", else "visitor".
    beginPage(json, kSides[team] == std::string_view("H") ? "home" : "visitor",
              facts.teams[team].name);
    playersTable(json, model, facts, team);
    goaliesTables(json, model, facts, team);
    return endPage(json);
}

// Checked in order, so a highlighted entry is a "goal" even when it is also a card or a shot, and
// kind 'c' comes before any action.
const char* markOf(const PlayEntry& entry) {
    if (entry.highlight) return "goal";
    if (entry.kind == 'c') return "note";
    if (entry.action == PlayAction::kCard) return "card";
    if (entry.action == PlayAction::kShot) return "shot";
    return "play";
}

// Every period the game has reached, oldest first, each play with its wrapped lines.
std::string playsPage(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    beginPage(json, "plays", "Play-by-play");
    // At least period 1 is listed, even before play starts. Period 0 is listed only when it holds
    // plays.
    const int last = std::clamp(model.statusPeriod, 1, kMaxPeriod);
    for (int period = 0; period <= last; ++period) {
        const auto& entries = model.periodPlays[static_cast<std::size_t>(period)];
        if (period == 0 && entries.empty()) continue;
        // The heading is built with spaces around it and then trimmed; when periodName is empty,
        // the heading is just "Period".
        const std::string heading =
            printfText(" %s Period ", periodName(period, regulationPeriods(model)).c_str());
        json.beginObject().field("kind", "plays").field("heading", trimmedText(heading));
        json.key("items").beginArray();
        for (const PlayEntry& entry : entries) {
            TextLines lines;
            appendPlayEntryLines(model, entry, lines);
            json.beginObject().field("mark", markOf(entry));
            // Any side other than kVisitor is written as "H".
            json.field("team", kSides[entry.vh == kVisitor ? kVisitor : kHome]);
            json.key("lines").beginArray();
            // Each line starts with the viewer's colour marker and a blank.
            for (const std::string& line : lines)
                json.value(facts.text(
                    std::string_view(line).substr(std::min<std::size_t>(2, line.size()))));
            json.endArray().endObject();
        }
        json.endArray().endObject();
    }
    return endPage(json);
}

std::string assistsText(const GoalFacts& goal) {
    std::string text;
    for (const PersonFacts& assist : goal.assists) {
        if (!text.empty()) text += "; ";
        text += assist.name;
    }
    return text;
}

// The clock as the box score writes it, the fans' minute, and the score after each goal, home
// first as the band reads: "HOL 2-1 RVB".
void scoringTable(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    Table table(json, "Scoring summary");
    table.columns({"#", "Period", "Time", "Min", "Team", "Scorer", "Score", "Assists", "Note"}, 9);
    const std::string& home = facts.teams[kHome].id;
    const std::string& visitor = facts.teams[kVisitor].id;
    // model.scores counts from 1 and facts.goals from 0, so goal i of the model is read with facts
    // entry i-1; the two lists are taken to hold the same goals in the same order.
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& entry = model.scores[i];
        const GoalFacts& goal = facts.goals[static_cast<std::size_t>(i - 1)];
        std::string scorer = goal.scorer.name;
        // A nonzero season goal count is added after the scorer, as in "Name (3)".
        if (entry.seasong != 0) appendf(scorer, " (%i)", entry.seasong);
        table.row({number(i), periodName(goal.period, regulationPeriods(model)), goal.clock,
                   goal.minute, facts.teams[goal.team].id, scorer,
                   printfText("%s %i-%i %s", home.c_str(), goal.homeScore, goal.visitorScore,
                              visitor.c_str()),
                   assistsText(goal), goal.description});
    }
}

// type is a bit set; when more than one card bit is set, yellow is named before red, and red
// before green.
const char* cardText(int32_t type) {
    if (type & kPenYellow) return "YC";
    if (type & kPenRed) return "RC";
    if (type & kPenGreen) return "GC";
    return "";
}

void cautionsTable(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    Table table(json, "Cautions/ejections");
    table.columns({"Period", "Time", "Min", "Card", "Team", "Player"}, 6);
    // model.pens counts from 1 and facts.cards from 0, read in step as in scoringTable.
    for (int i = 1; i <= model.pens.count(); ++i) {
        const CardFacts& card = facts.cards[static_cast<std::size_t>(i - 1)];
        table.row({periodName(card.period, regulationPeriods(model)), card.clock, card.minute,
                   cardText(model.pens[i].type), facts.teams[card.team].id, card.player.name});
    }
}

std::string scoringPage(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    beginPage(json, "scoring", "Scores/Cautions");
    scoringTable(json, model, facts);
    cautionsTable(json, model, facts);
    return endPage(json);
}

}  // namespace

// Each builder is given the page id that it is listed under here. The home and visitor pages take
// their titles from the team names.
std::vector<FanPage> fanPages(const GameSnapshot& snapshot) {
    const GameModel& model = snapshot.model;
    const GameFacts& facts = snapshot.facts;
    return {{"general", "General info", generalPage(model, facts)},
            {"summary", "Summary", summaryPage(model, facts)},
            {"team", "Team stats", teamPage(model, facts)},
            {"home", facts.teams[kHome].name, statsPage(model, facts, kHome)},
            {"visitor", facts.teams[kVisitor].name, statsPage(model, facts, kVisitor)},
            {"plays", "Play-by-play", playsPage(model, facts)},
            {"scoring", "Scores/Cautions", scoringPage(model, facts)}};
}

// Gives the same tag for the same bytes: 16 zero-padded lowercase hex digits inside double quotes.
std::string fanPageTag(std::string_view body) {
    // FNV-1a: a page's tag changes with its bytes and stays while they stay.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return printfText("\"%016llx\"", static_cast<unsigned long long>(hash));
}

std::string fanViewJson(const GameSnapshot& snapshot, const WebColors& colors,
                        const std::vector<FanPage>& pages) {
    const ScoreboardTexts& board = snapshot.texts.board;
    const GameFacts& facts = snapshot.facts;
    JsonWriter json;
    beginGameDocument(json, snapshot);
    // The band reads visitor, then home; the ids and the period pass through facts.text, while the
    // scores are written as the board holds them.
    json.key("band").beginObject().field("caption", facts.caption);
    json.field("visitor", facts.text(board.visitorId)).field("visitorScore", board.visitorScore);
    json.field("home", facts.text(board.homeId)).field("homeScore", board.homeScore);
    json.field("period", facts.text(board.period)).endObject();
    writeWebColors(json, colors);
    json.key("pages").beginArray();
    // Only the id, title and tag of each page go into the index; the page bodies are not included.
    for (const FanPage& page : pages) {
        json.beginObject().field("id", page.id).field("title", page.title);
        json.field("tag", fanPageTag(page.json)).endObject();
    }
    json.endArray();
    // What this snapshot brought (a goal, the final), as the event stream's moments.
    json.key("moments").beginArray().endArray().endObject();
    std::string text = json.take();
    std::string moments;
    for (const Moment& moment : snapshot.moments) {
        if (!moments.empty()) moments += ',';
        moments += momentJson(moment);
    }
    // The moments are already JSON text, so they are inserted after take() rather than written
    // through the writer. The last two characters of the text close the empty moments array and
    // the document, so inserting before them puts the comma-joined moments inside that array.
    text.insert(text.size() - 2, moments);
    return text;
}

}  // namespace kelvo
