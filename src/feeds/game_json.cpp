#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/match_centre_json.h"
#include "game/stat_names.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

constexpr const char* kSide[2] = {"V", "H"};

const char* sideOf(int32_t vh) {
    return kSide[vh == kVisitor ? kVisitor : kHome];
}

void writePeriodRow(JsonWriter& json, std::string_view name, const PeriodRow& row) {
    json.key(name).beginArray();
    for (int32_t v : row) json.value(v);
    json.endArray();
}

void writeStatLine(JsonWriter& json, const StatLine& line) {
    json.beginObject().field("uni", line.uni.view()).field("name", line.name.view());
    json.field("gp", int{line.gp}).field("gs", int{line.gs});
    json.key("stats").beginObject();
    for (int c = 0; c < kCounterCount; ++c) {
        const std::string name = counterName(c);
        if (name.rfind("counter", 0) != 0) json.field(name, line.stat[c]);
    }
    json.endObject().endObject();
}

void writeTeam(JsonWriter& json, const GameModel& model, int team) {
    const TeamHeader& header = model.team[team];
    json.beginObject().field("side", kSide[team]).field("id", header.id.view());
    json.field("name", header.name.view()).field("record", header.record.view());
    const TeamPeriods& rows = model.periods[team];
    json.key("periods").beginObject();
    writePeriodRow(json, "goals", rows.goals);
    writePeriodRow(json, "shots", rows.shots);
    writePeriodRow(json, "saves", rows.saves);
    writePeriodRow(json, "corners", rows.corners);
    writePeriodRow(json, "fouls", rows.fouls);
    writePeriodRow(json, "offsides", rows.offsides);
    json.endObject();
    json.key("totals");
    writeStatLine(json, model.totals[team]);
    json.key("players").beginArray();
    for (const StatLine& player : model.players[team]) {
        if (!isBlank(player.name.view()) || !isBlank(player.uni.view()))
            writeStatLine(json, player);
    }
    json.endArray().endObject();
}

void writeGame(JsonWriter& json, const GameModel& model) {
    json.key("game").beginObject();
    json.field("date", model.venue.date.view()).field("location", model.venue.location.view());
    json.field("start", model.venue.start.view()).field("attendance", model.venue.attend);
    json.field("period", model.statusPeriod).field("periodCount", model.periodCount);
    json.field("periodMinutes", model.periodMinutes);
    json.field("clock", model.statusClock.view()).field("complete", model.statusComplete == "Y");
    json.key("officials").beginArray();
    for (const auto& official : model.official) json.value(official.view());
    json.endArray().key("notes").beginArray();
    for (const auto& note : model.note) json.value(note.view());
    json.endArray().endObject();
}

const char* goalType(int32_t type) {
    if (type & kScoreTypePs) return "PS";
    if (type & kScoreTypeSo) return "SO";
    return "";
}

void writeGoals(JsonWriter& json, const GameModel& model) {
    json.key("goals").beginArray();
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& goal = model.scores[i];
        json.beginObject().field("team", sideOf(goal.vh)).field("period", goal.prd);
        json.field("time", clockText(goal.time)).field("scorer", goal.scorerUni.view());
        json.field("assist1", goal.assist1Uni.view()).field("assist2", goal.assist2Uni.view());
        json.field("type", goalType(goal.type)).field("seasonGoals", goal.seasong);
        json.field("description", goal.desc.view()).endObject();
    }
    json.endArray();
}

const char* cardType(int32_t type) {
    if (type & kPenYellow) return "YELLOW";
    if (type & kPenRed) return "RED";
    if (type & kPenGreen) return "GREEN";
    return "";
}

void writeCautions(JsonWriter& json, const GameModel& model) {
    json.key("cautions").beginArray();
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        json.beginObject().field("team", sideOf(pen.vh)).field("period", pen.prd);
        json.field("time", clockText(pen.time)).field("uni", pen.uni.view());
        json.field("card", cardType(pen.type)).endObject();
    }
    json.endArray().key("goalieChanges").beginArray();
    for (int i = 1; i <= model.goalieChanges.count(); ++i) {
        const GoalieChangeEntry& change = model.goalieChanges[i];
        json.beginObject().field("team", sideOf(change.vh)).field("period", change.prd);
        json.field("time", clockText(change.time)).field("uni", change.uni.view()).endObject();
    }
    json.endArray();
}

void writePlays(JsonWriter& json, const GameModel& model) {
    json.key("plays").beginArray();
    for (int period = 0; period < kPeriodLists; ++period) {
        json.beginObject().field("period", period).key("plays").beginArray();
        for (const PlayEntry& entry : model.periodPlays[static_cast<std::size_t>(period)]) {
            const char* text = model.playText(entry);
            json.beginObject().field("kind", std::string_view(&entry.kind, 1));
            json.field("team", sideOf(entry.vh)).field("highlight", entry.highlight);
            json.field("text", text != nullptr ? text : "").endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

void writeGameMembers(JsonWriter& json, const GameModel& model) {
    json.key("teams").beginArray();
    writeTeam(json, model, kVisitor);
    writeTeam(json, model, kHome);
    json.endArray();
    writeGame(json, model);
    writeGoals(json, model);
    writeCautions(json, model);
    writePlays(json, model);
}

}  // namespace

std::string gameJson(const GameModel& model) {
    JsonWriter json;
    json.beginObject();
    writeGameMembers(json, model);
    json.endObject();
    return json.take();
}

std::string gameJson(const GameModel& model, const Lineups& lineups, const Timeline& timeline) {
    JsonWriter json;
    json.beginObject();
    writeGameMembers(json, model);
    writeLineups(json, lineups);
    writeTimeline(json, timeline);
    json.endObject();
    return json.take();
}

}  // namespace kelvo
