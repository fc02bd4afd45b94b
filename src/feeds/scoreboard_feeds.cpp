/*
 * Renders the scoreboard's field list in four formats: a flat JSON object, a vMix array of one
 * object with the team colours added, XML with one element per field, and CSV. The CSV has a
 * header row and a value row. All four take the field names and their order from scoreboardFields.
 */
#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"

namespace kelvo {

namespace {

void writeFieldsObject(const ScoreboardFields& fields, JsonWriter& json) {
    json.beginObject();
    for (const auto& [name, value] : fields) json.field(name, value);
    json.endObject();
}

}  // namespace

std::string scoreboardJson(const GameSnapshot& snapshot) {
    JsonWriter json;
    writeFieldsObject(scoreboardFields(snapshot), json);
    return json.take();
}

std::string vmixJson(const GameSnapshot& snapshot, const WebColors& colors) {
    ScoreboardFields fields = scoreboardFields(snapshot);
    // The colour fields come after the scoreboard fields. Each text colour is the one
    // readableTextColor picks for that background.
    fields.emplace_back("HomeColor", colors.homeColor());
    fields.emplace_back("HomeTextColor", readableTextColor(colors.homeColor()));
    fields.emplace_back("AwayColor", colors.visitorColor());
    fields.emplace_back("AwayTextColor", readableTextColor(colors.visitorColor()));
    JsonWriter json;
    json.beginArray();
    writeFieldsObject(fields, json);
    json.endArray();
    return json.take();
}

std::string vmixJson(const GameSnapshot& snapshot) {
    // Default colours, for callers that have none.
    return vmixJson(snapshot, WebColors{});
}

std::string scoreboardXml(const GameSnapshot& snapshot) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scoreboard>\n";
    for (const auto& [name, value] : scoreboardFields(snapshot)) {
        // The field name becomes the element name as it stands; only the value is escaped, by
        // appendXmlText.
        xml += "  <" + name + ">";
        appendXmlText(xml, value);
        xml += "</" + name + ">\n";
    }
    xml += "</scoreboard>\n";
    return xml;
}

std::string scoreboardCsv(const GameSnapshot& snapshot) {
    const ScoreboardFields fields = scoreboardFields(snapshot);
    std::string names;
    std::string values;
    for (const auto& [name, value] : fields) {
        // A comma goes before every field but the first. Names are written raw, and values go
        // through appendCsvField. Both rows end in CRLF.
        if (!names.empty()) {
            names += ',';
            values += ',';
        }
        names += name;
        appendCsvField(values, value);
    }
    return names + "\r\n" + values + "\r\n";
}

}  // namespace kelvo
