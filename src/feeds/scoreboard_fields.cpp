/*
 * Assembles the flat scoreboard the feeds share: seven game fields, thirteen fields for Home and
 * thirteen again for Away, then four closing fields, 37 in all. They follow the order of the name
 * arrays in the header. Values come from the snapshot's model, facts, state and band texts, so
 * they agree with what the band shows. beginGameDocument writes the same list at the head of each
 * game document, after the sequence and the change time from utcTimestamp.
 */
#include "feeds/scoreboard_fields.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "feeds/format_writers.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// "Marsh 44', 90+2'; Kerr 61'": each scorer once, in the order of their first goal.
std::string scorers(const GameFacts& facts, int team) {
    // Pairs of a scorer's first goal and the minutes text so far, with a scorer matched on both
    // number and name. With Marsh 44', Kerr 61' and Marsh 90+2', the pairs end as Marsh with "44',
    // 90+2'" and Kerr with "61'".
    std::vector<std::pair<const GoalFacts*, std::string>> byScorer;
    for (const GoalFacts& goal : facts.goals) {
        if (goal.team != team) continue;
        auto it = std::ranges::find_if(byScorer, [&](const auto& entry) {
            return entry.first->scorer.uni == goal.scorer.uni &&
                   entry.first->scorer.name == goal.scorer.name;
        });
        if (it == byScorer.end())
            byScorer.emplace_back(&goal, goal.minute);
        else
            it->second += ", " + goal.minute;
    }
    std::string text;
    for (const auto& [first, minutes] : byScorer) {
        if (!text.empty()) text += "; ";
        // The short name is taken from the scorer's first goal.
        text += first->scorer.shortName + " " + minutes;
    }
    return text;
}

// Counts by exact card text, so only cards written "yellow", "red" or "green" as the callers pass
// them are counted.
int cards(const GameFacts& facts, int team, std::string_view card) {
    return static_cast<int>(std::ranges::count_if(
        facts.cards, [&](const CardFacts& c) { return c.team == team && c.card == card; }));
}

// "ASH Eli Kerr 95'".
std::string lastGoal(const GameFacts& facts) {
    if (facts.goals.empty()) return {};
    // The newest goal is the last one in facts.goals. The scorer's full name, not the short one,
    // follows the team's code.
    const GoalFacts& goal = facts.goals.back();
    return facts.teams[goal.team].id + " " + goal.scorer.name + " " + goal.minute;
}

// A figure the file does not keep is left empty.
std::string keptFigure(bool kept, int32_t value) {
    // An empty string rather than "0" keeps a figure the file does not keep apart from a real
    // zero.
    return kept ? std::to_string(value) : std::string();
}

// The newest of the band's last plays.
std::string lastPlay(const ScoreboardTexts& board) {
    const std::string& plays = board.lastPlay;
    // The band's plays are split by '\r' with the newest last. "A\rB" gives "B", and text without
    // '\r' is returned whole.
    const std::size_t br = plays.rfind('\r');
    return br == std::string::npos ? plays : plays.substr(br + 1);
}

void addTeam(const GameSnapshot& snapshot, int team, std::string_view side,
             ScoreboardFields& fields) {
    const GameModel& model = snapshot.model;
    const GameFacts& facts = snapshot.facts;
    const ScoreboardTexts& board = snapshot.texts.board;
    const TeamPeriods& rows = model.periods[team];
    // Values follow the order of kScoreboardTeamFields, and each name is the side plus that name,
    // as "HomeShots". A longer list fails to compile, and a shorter one leaves the rest empty.
    const std::array<std::string, kScoreboardTeamFields.size()> values = {
        facts.teams[team].name,
        facts.text(team == kHome ? board.homeId : board.visitorId),
        team == kHome ? board.homeScore : board.visitorScore,
        std::to_string(rows.shots[0]),
        std::to_string(model.totals[team][kShotsSog]),
        std::to_string(rows.saves[0]),
        keptFigure(facts.keepsCorners, rows.corners[0]),
        keptFigure(facts.keepsFouls, rows.fouls[0]),
        keptFigure(facts.keepsOffsides, rows.offsides[0]),
        std::to_string(cards(facts, team, "yellow")),
        std::to_string(cards(facts, team, "red")),
        std::to_string(cards(facts, team, "green")),
        scorers(facts, team)};
    for (std::size_t i = 0; i < values.size(); ++i)
        fields.emplace_back(std::string(side) + std::string(kScoreboardTeamFields[i]), values[i]);
}

}  // namespace

// The calendar of <chrono>, so that no platform's gmtime variant is needed.
std::string utcTimestamp(GameSnapshot::Clock::time_point time) {
    using namespace std::chrono;
    // floor rather than truncation, so a time before 1970 still lands on its right day and second.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    // The time of day is what remains after the day's start; for 18:04:05 it is 18 hours, 4
    // minutes and 5 seconds.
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
    // Values follow the order of kScoreboardGameFields. Seq and UpdatedAt give the sequence and
    // the change time again.
    const std::array<std::string, kScoreboardGameFields.size()> game = {
        std::to_string(snapshot.sequence),
        utcTimestamp(snapshot.changedAt),
        snapshot.state.statusWithOvertime(),
        snapshot.facts.text(snapshot.texts.board.period),
        periodName(model.statusPeriod, regulationPeriods(model)),
        snapshot.facts.text(model.statusClock.view()),
        snapshot.state.minute};
    for (std::size_t i = 0; i < game.size(); ++i)
        fields.emplace_back(std::string(kScoreboardGameFields[i]), game[i]);
    // Home is added before Away, unlike the pages, which put the visitor first.
    addTeam(snapshot, kHome, "Home", fields);
    addTeam(snapshot, kVisitor, "Away", fields);
    const std::array<std::string, kScoreboardClosingFields.size()> closing = {
        snapshot.facts.text(lastPlay(snapshot.texts.board)), lastGoal(snapshot.facts),
        snapshot.facts.location, std::to_string(model.venue.attend)};
    for (std::size_t i = 0; i < closing.size(); ++i)
        fields.emplace_back(std::string(kScoreboardClosingFields[i]), closing[i]);
    return fields;
}

void beginGameDocument(JsonWriter& json, const GameSnapshot& snapshot) {
    // Opens the outer object and leaves it open; the caller adds its own members and closes it.
    json.beginObject().field("seq", static_cast<std::int64_t>(snapshot.sequence));
    json.field("changedAt", utcTimestamp(snapshot.changedAt));
    json.key("scoreboard").beginObject();
    for (const auto& [name, value] : scoreboardFields(snapshot)) json.field(name, value);
    json.endObject();
}

}  // namespace kelvo
