#include "feeds/fan_pages.h"

#include <algorithm>
#include <array>

#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"
#include "game/periods.h"
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"
#include "stats/statistics.h"

namespace kelvo {

namespace {

constexpr const char* kSides[] = {"V", "H"};

// One table of the page. The figures are those of the viewer's pages: the same fields of the same
// model, written as the viewer writes them.
class Table {
public:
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
    ~Table() {
        if (!rowsOpen_) json_.key("rows").beginArray();
        json_.endArray().endObject();
    }

private:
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

std::string trimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

const StatLine* playerOf(const GameModel& model, int team, std::string_view uni) {
    if (isBlank(uni)) return nullptr;
    return model.findPlayerByUni(team, uni);
}

std::string nameOf(const GameModel& model, int team, std::string_view uni) {
    const StatLine* player = playerOf(model, team, uni);
    return player != nullptr ? player->name.str() : std::string();
}

void beginPage(JsonWriter& json, std::string_view id, std::string_view title) {
    json.beginObject().field("id", id).field("title", title).key("sections").beginArray();
}

std::string endPage(JsonWriter& json) {
    json.endArray().endObject();
    return json.take();
}

void facts(JsonWriter& json, std::string_view heading,
           const std::vector<std::pair<std::string, std::string>>& items) {
    json.beginObject().field("kind", "facts").field("heading", heading).key("items").beginArray();
    for (const auto& [label, value] : items) json.beginArray().value(label).value(value).endArray();
    json.endArray().endObject();
}

void roster(JsonWriter& json, const GameModel& model, int team) {
    Table table(json, model.teamName(team), kSides[team]);
    table.columns({"##", "Player"}, 2);
    for (const StatLine& player : model.players[team]) {
        if (isBlank(player.name.view())) continue;
        table.row({trimmedText(player.uni.view()), player.name.str()}, player.uni.view());
    }
}

std::string generalPage(const GameModel& model) {
    JsonWriter json;
    beginPage(json, "general", "General info");
    {
        Table teams(json, "Teams");
        teams.columns({"Team", "Code", "Record"}, 3);
        for (int team : {kVisitor, kHome}) {
            const TeamHeader& header = model.team[team];
            teams.row({header.name.str(), header.id.str(), header.record.str()});
        }
    }
    std::vector<std::pair<std::string, std::string>> game = {
        {"Date", model.venue.date.str()},
        {"Site", model.venue.location.str()},
        {"Start time", model.venue.start.str()}};
    if (model.venue.attend != 0) game.emplace_back("Attendance", number(model.venue.attend));
    std::string officials;
    // The first three officials, as the viewer shows them.
    for (std::size_t i = 0; i < 3; ++i) {
        if (isBlank(model.official[i].view())) continue;
        if (!officials.empty()) officials += "; ";
        officials += model.official[i].view();
    }
    game.emplace_back("Officials", officials);
    for (const auto& note : model.note) {
        if (!isBlank(note.view())) game.emplace_back("Note", note.str());
    }
    facts(json, "Game", game);
    roster(json, model, kVisitor);
    roster(json, model, kHome);
    return endPage(json);
}

std::vector<std::string> periodColumns(std::string_view first, int periods,
                                       std::string (*label)(int, int), int regulation) {
    std::vector<std::string> names{std::string(first)};
    for (int p = 1; p <= periods; ++p) names.push_back(label(p, regulation));
    return names;
}

void boxPeriodTables(JsonWriter& json, const GameModel& model) {
    const int shown = std::min<int>(model.statusPeriod, kMaxPeriod);
    {
        std::vector<std::string> names =
            periodColumns("Team", shown, periodLabel, regulationPeriods(model));
        names.insert(names.end(), {"Tot", "SOG"});
        Table goals(json, "Goals");
        goals.columnList(names, 1);
        for (int team : {kVisitor, kHome}) {
            std::vector<std::string> cells{model.team[team].id.str()};
            for (int p = 1; p <= shown; ++p) cells.push_back(number(model.periods[team].goals[p]));
            cells.push_back(number(model.periods[team].goals[0]));
            cells.push_back(number(model.totals[team][kShotsSog]));
            goals.row(cells);
        }
    }
    std::vector<std::string> names =
        periodColumns("Team", shown, periodLabel, regulationPeriods(model));
    names.insert(names.end(), {"Tot", "Foul", "Corn", "Offs"});
    Table shots(json, "Shots");
    shots.columnList(names, 1);
    for (int team : {kVisitor, kHome}) {
        const TeamPeriods& rows = model.periods[team];
        std::vector<std::string> cells{model.team[team].id.str()};
        for (int p = 1; p <= shown; ++p) cells.push_back(number(rows.shots[p]));
        cells.insert(cells.end(), {number(rows.shots[0]), number(rows.fouls[0]),
                                   number(rows.corners[0]), number(rows.offsides[0])});
        shots.row(cells);
    }
}

std::string boxName(const StatLine& line, bool emptyNetForTeam) {
    return emptyNetForTeam && line.uni == "TM" ? std::string("EMPTY NET") : displayName(line);
}

// At most two goalies and forty players a team, as the box score holds them.
constexpr std::size_t kBoxGoalies = 2;
constexpr std::size_t kBoxPlayers = 40;

void boxTeam(JsonWriter& json, const GameModel& model, int team) {
    const std::string name = model.team[team].name.str();
    {
        Table goalies(json, name + " goalies", kSides[team]);
        goalies.columns({"##", "Goalie", "Sv", "GA", "Min"}, 2);
        std::size_t shown = 0;
        for (const StatLine& line : model.players[team]) {
            if (shown == kBoxGoalies) break;
            if (!line.hasGoalieStats()) continue;
            ++shown;
            goalies.row({trimmedText(line.uni.view()), boxName(line, true),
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
        if (!line.hasSkaterStats() && line.gp == 0) continue;
        ++shown;
        players.row({trimmedText(line.uni.view()), boxName(line, false), number(line[kShotsSh]),
                     number(line[kShotsG]), number(line[kShotsA]), number(line[kShotsSog]),
                     printfText("%i-%i", line[kPenaltyYellow], line[kPenaltyRed])},
                    line.uni.view());
    }
}

std::string summaryPage(const GameModel& model) {
    JsonWriter json;
    beginPage(json, "summary", "Summary");
    boxPeriodTables(json, model);
    boxTeam(json, model, kVisitor);
    boxTeam(json, model, kHome);
    return endPage(json);
}

void byPeriodTable(JsonWriter& json, const GameModel& model, std::string_view heading,
                   PeriodRow TeamPeriods::*category) {
    const int shown = std::clamp(model.statusPeriod, 0, kMaxPeriod);
    std::vector<std::string> names =
        periodColumns("Team", shown, periodName, regulationPeriods(model));
    names.emplace_back("Total");
    Table table(json, heading);
    table.columnList(names, 1);
    for (int team : {kVisitor, kHome}) {
        const PeriodRow& row = model.periods[team].*category;
        std::vector<std::string> cells{model.team[team].name.str()};
        for (int p = 1; p <= shown; ++p) cells.push_back(number(row[static_cast<std::size_t>(p)]));
        cells.push_back(number(row[0]));
        table.row(cells);
    }
}

std::string teamPage(const GameModel& model) {
    JsonWriter json;
    beginPage(json, "team", "Team stats");
    {
        Table compare(json, "Team stats");
        compare.columns(
            {std::string_view("Category"), model.teamName(kVisitor), model.teamName(kHome)}, 1);
        const auto values = [&](int team) {
            const TeamPeriods& rows = model.periods[team];
            return std::array<int32_t, 5>{model.totals[team][kShotsSh],
                                          model.totals[team][kGoalieSaves], rows.fouls[0],
                                          rows.corners[0], rows.offsides[0]};
        };
        const auto visitor = values(kVisitor);
        const auto home = values(kHome);
        constexpr const char* kCategories[] = {"Shots", "Saves", "Fouls", "Corners", "Offsides"};
        for (std::size_t i = 0; i < visitor.size(); ++i)
            compare.row({kCategories[i], number(visitor[i]), number(home[i])});
    }
    byPeriodTable(json, model, "Score by Period", &TeamPeriods::goals);
    byPeriodTable(json, model, "Shots by Period", &TeamPeriods::shots);
    byPeriodTable(json, model, "Saves by Period", &TeamPeriods::saves);
    byPeriodTable(json, model, "Corners by Period", &TeamPeriods::corners);
    return endPage(json);
}

bool hasAnyStat(const StatLine& line) {
    return std::any_of(line.stat.begin(), line.stat.end(), [](int32_t v) { return v != 0; });
}

std::vector<std::string> playerCells(const GameModel& model, const StatLine& line,
                                     const std::string& uni, const std::string& name,
                                     const std::string& fouls) {
    std::vector<std::string> cells = {uni,
                                      name,
                                      number(line[kShotsG]),
                                      number(line[kShotsA]),
                                      number(line[kShotsSh]),
                                      number(line[kShotsSog]),
                                      fouls,
                                      number(line[kPenaltyRed]),
                                      number(line[kPenaltyYellow])};
    if (model.showFhk != 0)
        cells.insert(cells.end(), {number(line[kPenaltyGreen]), number(line[kMiscDsave])});
    return cells;
}

void playersTable(JsonWriter& json, const GameModel& model, int team) {
    std::vector<std::string> names = {"##",  "Player", "Goals", "Ast", "Shots",
                                      "SOG", "Fouls",  "RC",    "YC"};
    if (model.showFhk != 0) names.insert(names.end(), {"GC", "DSave"});
    Table table(json, "Players", kSides[team]);
    table.columnList(names, 2);
    for (const StatLine& line : model.players[team]) {
        if (!hasAnyStat(line) && line.gp == 0) continue;
        if (line.uni == "TM") continue;
        const bool showFouls = model.showFouls != 0 && line[kPenaltyFouls] != 0;
        table.row(playerCells(model, line, trimmedText(line.uni.view()), line.name.str(),
                              showFouls ? number(line[kPenaltyFouls]) : "-"),
                  line.uni.view());
    }
    const StatLine& totals = model.totals[team];
    table.row(playerCells(model, totals, "", "Team totals", number(totals[kPenaltyFouls])), {},
              true);
}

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
    for (int p = 1; p <= periods; ++p)
        cells.push_back(number(line.stat[kGoalieSaveByPrd1 + p - 1]));
    return cells;
}

// The goalie list runs in the goalie order the scoring program gives.
std::vector<const StatLine*> goaliesInOrder(const GameModel& model, int team) {
    std::vector<const StatLine*> goalies;
    for (const StatLine& line : model.players[team]) {
        if (line.hasGoalieStats()) goalies.push_back(&line);
    }
    std::stable_sort(goalies.begin(), goalies.end(), [](const StatLine* a, const StatLine* b) {
        return (*a)[kGoalieOrder] < (*b)[kGoalieOrder];
    });
    return goalies;
}

// The saves by period get a table of their own, so that neither needs the width of both.
void goaliesTables(JsonWriter& json, const GameModel& model, int team) {
    const std::vector<const StatLine*> goalies = goaliesInOrder(model, team);
    {
        Table table(json, "Goalies", kSides[team]);
        table.columns({"##", "Goalie", "Dec", "Minutes", "GA", "Saves"}, 3);
        for (const StatLine* line : goalies)
            table.row(goalieCells(*line, trimmedText(line->uni.view()), line->name.str(),
                                  decisionText(*line)),
                      line->uni.view());
        table.row(goalieCells(model.totals[team], "", "Team totals", ""), {}, true);
    }
    const int periods = std::min(model.statusPeriod, kSaveByPrdPeriods);
    std::vector<std::string> names = {"##", "Goalie"};
    for (int p = 1; p <= periods; ++p)
        names.push_back(periodName(p, regulationPeriods(model)).empty()
                            ? number(p)
                            : periodName(p, regulationPeriods(model)));
    Table table(json, "Saves by period", kSides[team]);
    table.columnList(names, 2);
    for (const StatLine* line : goalies)
        table.row(savesCells(*line, periods, trimmedText(line->uni.view()), line->name.str()),
                  line->uni.view());
    table.row(savesCells(model.totals[team], periods, "", "Team totals"), {}, true);
}

std::string statsPage(const GameModel& model, int team) {
    JsonWriter json;
    beginPage(json, kSides[team] == std::string_view("H") ? "home" : "visitor",
              model.teamName(team));
    playersTable(json, model, team);
    goaliesTables(json, model, team);
    return endPage(json);
}

const char* markOf(const PlayEntry& entry) {
    if (entry.highlight) return "goal";
    if (entry.kind == 'c') return "note";
    if (entry.action == PlayAction::kCard) return "card";
    if (entry.action == PlayAction::kShot) return "shot";
    return "play";
}

// Every period the game has reached, oldest first, each play with its wrapped lines.
std::string playsPage(const GameModel& model) {
    JsonWriter json;
    beginPage(json, "plays", "Play-by-play");
    const int last = std::clamp(model.statusPeriod, 1, kMaxPeriod);
    for (int period = 0; period <= last; ++period) {
        const auto& entries = model.periodPlays[static_cast<std::size_t>(period)];
        if (period == 0 && entries.empty()) continue;
        const std::string heading =
            printfText(" %s Period ", periodName(period, regulationPeriods(model)).c_str());
        json.beginObject().field("kind", "plays").field("heading", trimmedText(heading));
        json.key("items").beginArray();
        for (const PlayEntry& entry : entries) {
            TextLines lines;
            appendPlayEntryLines(model, entry, lines);
            json.beginObject().field("mark", markOf(entry));
            json.field("team", kSides[entry.vh == kVisitor ? kVisitor : kHome]);
            json.key("lines").beginArray();
            // Each line starts with the viewer's colour marker and a blank.
            for (const std::string& line : lines)
                json.value(std::string_view(line).substr(std::min<std::size_t>(2, line.size())));
            json.endArray().endObject();
        }
        json.endArray().endObject();
    }
    return endPage(json);
}

int teamOf(int32_t vh) {
    return vh == kVisitor ? kVisitor : kHome;
}

std::string assistsText(const GameModel& model, int team, const ScoreEntry& goal) {
    // A second assist is shown only with a first.
    if (isBlank(goal.assist1Uni.view())) return {};
    std::string text = nameOf(model, team, goal.assist1Uni.view());
    if (!isBlank(goal.assist2Uni.view()))
        text += "; " + nameOf(model, team, goal.assist2Uni.view());
    return text;
}

// The score after each goal, home first as the band reads: "HOL 2-1 RVB".
void scoringTable(JsonWriter& json, const GameModel& model) {
    Table table(json, "Scoring summary");
    table.columns({"#", "Period", "Time", "Team", "Scorer", "Score", "Assists", "Note"}, 8);
    std::array<int, 2> goals{};
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& goal = model.scores[i];
        const int team = teamOf(goal.vh);
        ++goals[static_cast<std::size_t>(team)];
        std::string scorer = nameOf(model, team, goal.scorerUni.view());
        if (goal.seasong != 0) appendf(scorer, " (%i)", goal.seasong);
        table.row({number(i), periodName(goal.prd, regulationPeriods(model)),
                   printfText("%02i:%02i", goal.time.minutes, goal.time.seconds),
                   model.team[team].id.str(), scorer,
                   printfText("%s %i-%i %s", model.team[kHome].id.str().c_str(), goals[kHome],
                              goals[kVisitor], model.team[kVisitor].id.str().c_str()),
                   assistsText(model, team, goal),
                   isBlank(goal.desc.view()) ? std::string() : goal.desc.str()});
    }
}

const char* cardText(int32_t type) {
    if (type & kPenYellow) return "YC";
    if (type & kPenRed) return "RC";
    if (type & kPenGreen) return "GC";
    return "";
}

void cautionsTable(JsonWriter& json, const GameModel& model) {
    Table table(json, "Cautions/ejections");
    table.columns({"Period", "Time", "Card", "Team", "Player"}, 5);
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        const int team = teamOf(pen.vh);
        table.row({periodName(pen.prd, regulationPeriods(model)),
                   printfText("%02i:%02i", pen.time.minutes, pen.time.seconds), cardText(pen.type),
                   model.team[team].id.str(), nameOf(model, team, pen.uni.view())});
    }
}

std::string scoringPage(const GameModel& model) {
    JsonWriter json;
    beginPage(json, "scoring", "Scores/Cautions");
    scoringTable(json, model);
    cautionsTable(json, model);
    return endPage(json);
}

}  // namespace

std::vector<FanPage> fanPages(const GameSnapshot& snapshot) {
    const GameModel& model = snapshot.model;
    return {{"general", "General info", generalPage(model)},
            {"summary", "Summary", summaryPage(model)},
            {"team", "Team stats", teamPage(model)},
            {"home", model.team[kHome].name.str(), statsPage(model, kHome)},
            {"visitor", model.team[kVisitor].name.str(), statsPage(model, kVisitor)},
            {"plays", "Play-by-play", playsPage(model)},
            {"scoring", "Scores/Cautions", scoringPage(model)}};
}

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
    JsonWriter json;
    beginGameDocument(json, snapshot);
    json.key("band").beginObject().field("caption", board.caption);
    json.field("visitor", board.visitorId).field("visitorScore", board.visitorScore);
    json.field("home", board.homeId).field("homeScore", board.homeScore);
    json.field("period", board.period).endObject();
    writeWebColors(json, colors);
    json.key("pages").beginArray();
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
    text.insert(text.size() - 2, moments);
    return text;
}

}  // namespace kelvo
