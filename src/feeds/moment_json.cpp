/*
 * Writes game moments as JSON: a single moment alone, or all of a deque under {"moments":[...]}.
 * Both forms go through writeMoment. Optional members are left out rather than written empty, so a
 * reader must treat a missing key as not given.
 */
#include "feeds/feeds.h"
#include "feeds/format_writers.h"

namespace kelvo {

namespace {

void writePerson(JsonWriter& json, const MomentPerson& who) {
    json.beginObject();
    // A person with neither number nor name becomes {}.
    if (!who.uni.empty()) json.field("uni", who.uni);
    if (!who.name.empty()) json.field("name", who.name);
    json.endObject();
}

void writeMoment(JsonWriter& json, const Moment& m) {
    json.beginObject();
    json.field("seq", static_cast<std::int64_t>(m.seq)).field("type", momentTypeName(m.type));
    // A team that is not negative and is not kHome is written as "V".
    if (m.team >= 0) json.field("team", m.team == kHome ? "H" : "V");
    // periodName only goes out with a positive period, so the two appear together or not at all.
    if (m.period > 0) json.field("period", m.period).field("periodName", m.periodName);
    if (!m.clock.empty()) json.field("clock", m.clock);
    if (!m.minute.empty()) json.field("minute", m.minute);
    // key returns the writer, so the person object becomes that key's value.
    if (m.player) writePerson(json.key("player"), *m.player);
    if (m.off) writePerson(json.key("off"), *m.off);
    if (!m.assists.empty()) {
        json.key("assists").beginArray();
        for (const MomentPerson& who : m.assists) writePerson(json, who);
        json.endArray();
    }
    if (!m.card.empty()) json.field("card", m.card);
    if (m.score)
        json.key("score")
            .beginObject()
            .field("visitor", m.score->visitor)
            .field("home", m.score->home)
            .endObject();
    if (!m.text.empty()) json.field("text", m.text);
    json.endObject();
}

}  // namespace

std::string momentJson(const Moment& moment) {
    JsonWriter json;
    writeMoment(json, moment);
    return json.take();
}

std::string momentsJson(const std::deque<Moment>& moments) {
    JsonWriter json;
    json.beginObject().key("moments").beginArray();
    for (const Moment& m : moments) writeMoment(json, m);
    json.endArray().endObject();
    return json.take();
}

}  // namespace kelvo
