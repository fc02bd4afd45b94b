/*
 * Writes a whole game model as one JSON object through a single JsonWriter, taking texts and names
 * from the game's facts. writeGameMembers fixes the member order: the visitor team, then the home
 * team, then the game, goals, cautions with goalie changes, and the plays of every period. Each
 * helper writes its own key and value into the object the caller has opened, so it must run
 * between gameJson's beginObject and endObject. Goals and cautions pair the model's entries,
 * counted from 1, with the facts' lists, counted from 0, by position.
 */
#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/match_centre_json.h"
#include "game/stat_names.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// Indexed by kVisitor and kHome, the team constants used throughout.
constexpr const char* kSide[2] = {"V", "H"};

const char* sideOf(int32_t vh) {
    // kVisitor gives the visitor's letter; any other value, including one out of range, gives the
    // home letter.
    return kSide[vh == kVisitor ? kVisitor : kHome];
}

void writePeriodRow(JsonWriter& json, std::string_view name, const PeriodRow& row) {
    json.key(name).beginArray();
    for (int32_t v : row) json.value(v);
    json.endArray();
}

// The name as the file writes it; a player's facts beside it (none for the team's totals).
void writeStatLine(JsonWriter& json, const GameFacts& facts, const StatLine& line,
                   const PersonFacts* person) {
    json.beginObject().field("uni", line.uni.view());
    json.field("name", facts.text(line.name.view()));
    if (person != nullptr)
        json.field("displayName", person->name).field("short", person->shortName);
    json.field("gp", int{line.gp}).field("gs", int{line.gs});
    json.key("stats").beginObject();
    // Counters whose name starts with "counter" are left out, so only named figures appear under
    // "stats"; rfind at position 0 is a prefix test.
    for (int c = 0; c < kCounterCount; ++c) {
        const std::string name = counterName(c);
        if (name.rfind("counter", 0) != 0) json.field(name, line.stat[c]);
    }
    json.endObject().endObject();
}

void writeTeam(JsonWriter& json, const GameModel& model, const GameFacts& facts, int team) {
    const TeamHeader& header = model.team[team];
    // kSide[team] is indexed directly, so team must be kVisitor or kHome, as writeGameMembers
    // passes.
    json.beginObject().field("side", kSide[team]).field("id", facts.text(header.id.view()));
    json.field("name", facts.teams[team].name).field("record", facts.text(header.record.view()));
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
    writeStatLine(json, facts, model.totals[team], nullptr);
    json.key("players").beginArray();
    for (const StatLine& player : model.players[team]) {
        // A row with neither name nor uniform is skipped; a row with a uniform but no name is
        // written without person facts, as the totals are.
        if (isBlank(player.name.view()) && isBlank(player.uni.view())) continue;
        const PersonFacts* person = facts.player(team, player.uni.view());
        writeStatLine(json, facts, player, isBlank(player.name.view()) ? nullptr : person);
    }
    json.endArray().endObject();
}

void writeGame(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    json.key("game").beginObject();
    json.field("date", facts.text(model.venue.date.view())).field("location", facts.location);
    json.field("start", facts.text(model.venue.start.view()))
        .field("attendance", model.venue.attend);
    json.field("period", model.statusPeriod).field("periodCount", model.periodCount);
    json.field("periodMinutes", model.periodMinutes);
    json.field("clock", facts.text(model.statusClock.view()))
        .field("complete", model.statusComplete == "Y");
    json.key("officials").beginArray();
    // wholeOfficial and wholeNote are read at the indexes of official and note, so each must be at
    // least as long as its partner.
    for (std::size_t i = 0; i < model.official.size(); ++i)
        json.value(facts.text(wholeText(model.wholeOfficial[i], model.official[i])));
    json.endArray().key("notes").beginArray();
    for (std::size_t i = 0; i < model.note.size(); ++i)
        json.value(facts.text(wholeText(model.wholeNote[i], model.note[i])));
    json.endArray().endObject();
}

void writePerson(JsonWriter& json, std::string_view role, const PersonFacts& person) {
    json.field(std::string(role) + "Name", person.name);
    json.field(std::string(role) + "Short", person.shortName);
}

// Each goal with its fans' minute, the names of its players and the score after it.
void writeGoals(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    json.key("goals").beginArray();
    // facts.goals[i - 1] belongs to scores[i], so the facts must list at least as many goals as
    // the model, in the same order.
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& entry = model.scores[i];
        const GoalFacts& goal = facts.goals[static_cast<std::size_t>(i - 1)];
        json.beginObject().field("team", sideOf(entry.vh)).field("period", goal.period);
        json.field("time", goal.clock).field("minute", goal.minute);
        json.field("scorer", entry.scorerUni.view());
        json.field("assist1", entry.assist1Uni.view()).field("assist2", entry.assist2Uni.view());
        writePerson(json, "scorer", goal.scorer);
        // The first assist is written under the assist1 keys and every later one under assist2;
        // writePerson builds keys such as "assist1Name" and "assist1Short".
        for (std::size_t a = 0; a < goal.assists.size(); ++a)
            writePerson(json, a == 0 ? "assist1" : "assist2", goal.assists[a]);
        json.key("score").beginObject().field("visitor", goal.visitorScore);
        json.field("home", goal.homeScore).endObject();
        json.field("type", goal.type).field("seasonGoals", entry.seasong);
        json.field("description", goal.description).endObject();
    }
    json.endArray();
}

const char* cardType(int32_t type) {
    // Bits are tested yellow, then red, then green, so a type with several set gets the first; a
    // type with none gives an empty string.
    if (type & kPenYellow) return "YELLOW";
    if (type & kPenRed) return "RED";
    if (type & kPenGreen) return "GREEN";
    return "";
}

void writeCautions(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    json.key("cautions").beginArray();
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        // As with goals, card i - 1 in the facts belongs to penalty i in the model.
        const CardFacts& card = facts.cards[static_cast<std::size_t>(i - 1)];
        json.beginObject().field("team", sideOf(pen.vh)).field("period", pen.prd);
        json.field("time", card.clock).field("minute", card.minute).field("uni", pen.uni.view());
        json.field("name", card.player.name).field("short", card.player.shortName);
        json.field("card", cardType(pen.type)).endObject();
    }
    json.endArray().key("goalieChanges").beginArray();
    for (int i = 1; i <= model.goalieChanges.count(); ++i) {
        const GoalieChangeEntry& change = model.goalieChanges[i];
        json.beginObject().field("team", sideOf(change.vh)).field("period", change.prd);
        // Goalie changes take their clock from the model's time, while goals and cards take theirs
        // from the facts.
        json.field("time", clockText(change.time)).field("uni", change.uni.view()).endObject();
    }
    json.endArray();
}

void writePlays(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    json.key("plays").beginArray();
    // Every period list up to kPeriodLists gets an object, with an empty plays array if it has
    // none, and periods are numbered from 0.
    for (int period = 0; period < kPeriodLists; ++period) {
        json.beginObject().field("period", period).key("plays").beginArray();
        for (const PlayEntry& entry : model.periodPlays[static_cast<std::size_t>(period)]) {
            const char* text = model.playText(entry);
            // The one-character kind is written as a one-character string.
            json.beginObject().field("kind", std::string_view(&entry.kind, 1));
            json.field("team", sideOf(entry.vh)).field("highlight", entry.highlight);
            // A play with no text is written as an empty string.
            json.field("text", facts.text(text != nullptr ? text : "")).endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

void writeGameMembers(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    json.key("teams").beginArray();
    writeTeam(json, model, facts, kVisitor);
    writeTeam(json, model, facts, kHome);
    json.endArray();
    writeGame(json, model, facts);
    writeGoals(json, model, facts);
    writeCautions(json, model, facts);
    writePlays(json, model, facts);
}

}  // namespace

std::string gameJson(const GameModel& model, const GameFacts& facts) {
    JsonWriter json;
    json.beginObject();
    writeGameMembers(json, model, facts);
    json.endObject();
    return json.take();
}

// The same members as the shorter form, then "lineups" and "timeline" written into the same open
// object.
std::string gameJson(const GameModel& model, const GameFacts& facts, const Lineups& lineups,
                     const Timeline& timeline) {
    JsonWriter json;
    json.beginObject();
    writeGameMembers(json, model, facts);
    writeLineups(json, facts, lineups);
    writeTimeline(json, facts, timeline);
    json.endObject();
    return json.take();
}

}  // namespace kelvo
