#include "feeds/scoreboard_fields.h"

#include <chrono>
#include <cstdio>

#include "feeds/format_writers.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// A scorer missing from the roster is named as the goal names them.
std::string scorerName(const GameModel& model, int team, const ScoreEntry& goal) {
    return playerNamed(model, team, goal.scorerUni.view(), goal.scorerName.view());
}

std::string surname(std::string_view name) {
    const std::size_t blank = name.find_last_of(' ');
    return std::string(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

int teamOf(int32_t vh) {
    return vh == kVisitor ? kVisitor : kHome;
}

// "Lee 29', 50'; Duval 41'": each scorer once, in the order of their first goal.
std::string scorers(const GameModel& model, int team) {
    std::vector<std::pair<std::string, std::string>> byScorer;
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& goal = model.scores[i];
        if (teamOf(goal.vh) != team) continue;
        const std::string name = surname(scorerName(model, team, goal));
        const std::string minute = std::to_string(goal.time.minutes) + "'";
        auto it = byScorer.begin();
        while (it != byScorer.end() && it->first != name) ++it;
        if (it == byScorer.end())
            byScorer.emplace_back(name, minute);
        else
            it->second += ", " + minute;
    }
    std::string text;
    for (const auto& [name, minutes] : byScorer) {
        if (!text.empty()) text += "; ";
        text += name + " " + minutes;
    }
    return text;
}

int cards(const GameModel& model, int team, int32_t type) {
    int count = 0;
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        if (teamOf(pen.vh) == team && (pen.type & type) != 0) ++count;
    }
    return count;
}

std::string lastGoal(const GameModel& model) {
    if (model.scores.count() == 0) return {};
    const ScoreEntry& goal = model.scores[model.scores.count()];
    const int team = teamOf(goal.vh);
    return printfText("%s %s %i'", model.team[team].id.c_str(),
                      scorerName(model, team, goal).c_str(), goal.time.minutes);
}

// The newest of the band's last plays.
std::string lastPlay(const ScoreboardTexts& board) {
    const std::string& plays = board.lastPlay;
    const std::size_t br = plays.rfind('\r');
    return br == std::string::npos ? plays : plays.substr(br + 1);
}

void addTeam(const GameSnapshot& snapshot, int team, std::string_view side,
             ScoreboardFields& fields) {
    const GameModel& model = snapshot.model;
    const ScoreboardTexts& board = snapshot.texts.board;
    const TeamPeriods& rows = model.periods[team];
    const std::array<std::string, kScoreboardTeamFields.size()> values = {
        model.team[team].name.str(),
        team == kHome ? board.homeId : board.visitorId,
        team == kHome ? board.homeScore : board.visitorScore,
        std::to_string(rows.shots[0]),
        std::to_string(model.totals[team][kShotsSog]),
        std::to_string(rows.saves[0]),
        std::to_string(rows.corners[0]),
        std::to_string(rows.fouls[0]),
        std::to_string(rows.offsides[0]),
        std::to_string(cards(model, team, kPenYellow)),
        std::to_string(cards(model, team, kPenRed)),
        std::to_string(cards(model, team, kPenGreen)),
        scorers(model, team)};
    for (std::size_t i = 0; i < values.size(); ++i)
        fields.emplace_back(std::string(side) + std::string(kScoreboardTeamFields[i]), values[i]);
}

}  // namespace

// The calendar of <chrono>, so that no platform's gmtime variant is needed.
std::string utcTimestamp(GameSnapshot::Clock::time_point time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

ScoreboardFields scoreboardFields(const GameSnapshot& snapshot) {
    const GameModel& model = snapshot.model;
    ScoreboardFields fields;
    const std::array<std::string, kScoreboardGameFields.size()> game = {
        std::to_string(snapshot.sequence),
        utcTimestamp(snapshot.changedAt),
        snapshot.state.status(),
        snapshot.texts.board.period,
        periodName(model.statusPeriod, regulationPeriods(model)),
        model.statusClock.str(),
        snapshot.state.minute};
    for (std::size_t i = 0; i < game.size(); ++i)
        fields.emplace_back(std::string(kScoreboardGameFields[i]), game[i]);
    addTeam(snapshot, kHome, "Home", fields);
    addTeam(snapshot, kVisitor, "Away", fields);
    const std::array<std::string, kScoreboardClosingFields.size()> closing = {
        lastPlay(snapshot.texts.board), lastGoal(model), model.venue.location.str(),
        std::to_string(model.venue.attend)};
    for (std::size_t i = 0; i < closing.size(); ++i)
        fields.emplace_back(std::string(kScoreboardClosingFields[i]), closing[i]);
    return fields;
}

void beginGameDocument(JsonWriter& json, const GameSnapshot& snapshot) {
    json.beginObject().field("seq", static_cast<std::int64_t>(snapshot.sequence));
    json.field("changedAt", utcTimestamp(snapshot.changedAt));
    json.key("scoreboard").beginObject();
    for (const auto& [name, value] : scoreboardFields(snapshot)) json.field(name, value);
    json.endObject();
}

}  // namespace kelvo
