#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "pages/player_texts.h"

namespace kelvo {

namespace {

void writeLines(JsonWriter& json, const GameFacts& facts, std::string_view name,
                const TextLines& lines) {
    json.key(name).beginArray();
    for (const std::string& line : lines) json.value(facts.text(line));
    json.endArray();
}

}  // namespace

std::string playerJson(const GameSnapshot& snapshot, const PlayerStatFiles& files, int team,
                       std::string_view uni, bool& found) {
    PlayerWindowState state;
    const PlayerLookup shown =
        composePlayer(snapshot.model, files.season, files.career, state, team, uni);
    found = shown.shown;
    JsonWriter json;
    json.beginObject().field("seq", static_cast<std::int64_t>(snapshot.sequence));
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
    json.endObject();
    return json.take();
}

}  // namespace kelvo
