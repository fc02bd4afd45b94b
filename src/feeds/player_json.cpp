/*
 * Answers a request for one player's window as JSON. composePlayer, given a fresh window state,
 * decides whether the player can be shown and supplies the texts. When the player cannot be shown,
 * the document holds only seq, team, number and a message. When shown, the texts are followed by
 * figure tables and by the plays involving the player, grouped by period.
 */
#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "pages/player_figures.h"
#include "pages/player_texts.h"

namespace kelvo {

namespace {

void writeArray(JsonWriter& json, const GameFacts& facts, const TextLines& lines) {
    json.beginArray();
    for (const std::string& line : lines) json.value(facts.text(line));
    json.endArray();
}

void writeLines(JsonWriter& json, const GameFacts& facts, std::string_view name,
                const TextLines& lines) {
    json.key(name);
    writeArray(json, facts, lines);
}

// The figures as tables a page lays out itself: {heading, spans, rows: [[figure, value...]]}.
void writeFigureTables(JsonWriter& json, const GameFacts& facts,
                       const std::vector<FigureTable>& tables) {
    json.key("tables").beginArray();
    for (const FigureTable& table : tables) {
        json.beginObject().field("heading", facts.text(table.heading));
        writeLines(json, facts, "spans", table.spans);
        json.key("rows").beginArray();
        // Each row is an array of cells, the figure then its values, each passed through
        // facts.text.
        for (const std::vector<std::string>& row : table.rows) writeArray(json, facts, row);
        json.endArray().endObject();
    }
    json.endArray();
}

void writePeriodPlays(JsonWriter& json, const GameFacts& facts,
                      const std::vector<PeriodPlays>& periods) {
    json.key("periods").beginArray();
    for (const PeriodPlays& period : periods) {
        json.beginObject().field("period", facts.text(period.period));
        writeLines(json, facts, "plays", period.plays);
        json.endObject();
    }
    json.endArray();
}

}  // namespace

std::string playerJson(const GameSnapshot& snapshot, const PlayerStatFiles& files, int team,
                       std::string_view uni, bool& found) {
    // A new state on each call, so nothing from an earlier request carries over.
    PlayerWindowState state;
    const PlayerLookup shown =
        composePlayer(snapshot.model, files.season, files.career, state, team, uni);
    // found is set on both paths, before the document is built.
    found = shown.shown;
    JsonWriter json;
    json.beginObject().field("seq", static_cast<std::int64_t>(snapshot.sequence));
    // Any team other than kHome is written as "V".
    json.field("team", team == kHome ? "H" : "V").field("uni", uni);
    if (!found) {
        json.field("message", snapshot.facts.text(shown.message)).endObject();
        return json.take();
    }
    const PlayerTexts& texts = shown.texts;
    const GameFacts& facts = snapshot.facts;
    json.field("caption", facts.text(texts.caption));
    json.field("gameStats", facts.text(texts.gameStats));
    writeLines(json, facts, "stats", texts.stats);
    json.field("playsLabel", facts.text(texts.playsHeading));
    writeLines(json, facts, "plays", texts.plays);
    // Reached only when composePlayer showed the player. The stat line found by team and number
    // feeds both the tables and the plays.
    const StatLine& line = *snapshot.model.findPlayerByUni(team, uni);
    writeFigureTables(json, facts,
                      playerFigureTables(snapshot.model, files.season, files.career, team, line));
    writePeriodPlays(json, facts, playsInvolving(snapshot.model, line));
    json.endObject();
    return json.take();
}

}  // namespace kelvo
