/*
 * Produces the web app's share tags and manifest from the shown game, or from app-wide defaults
 * when there is no snapshot. Scoreboard fields are looked up by name, a missing one reading as
 * empty text, and are combined into a one-line share description. withShareTags fills the page's
 * slots with HTML-escaped text. appManifest writes the manifest JSON, taking the home colour as
 * its theme colour when that is a #rrggbb value.
 */
#include "web/app_files.h"

#include <algorithm>
#include <regex>

#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kAppName = "Kelvo";
// The back of the app's icon, which an unknown or unreadable home colour falls back to.
constexpr std::string_view kIconBack = "#1c2430";

// The first field with the name wins. An absent name gives empty text, so callers cannot tell an
// absent field from an empty one.
std::string fieldOf(const ScoreboardFields& fields, std::string_view name) {
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [name](const auto& field) { return field.first == name; });
    return found == fields.end() ? std::string() : found->second;
}

// "Final", "End of 2nd"; a running game its period and minute, as the page's band shows it.
std::string stateOf(const ScoreboardFields& fields) {
    const std::string status = fieldOf(fields, "Status");
    // Any non-empty status other than "In progress" is shown exactly as it is.
    if (!status.empty() && status != "In progress") return status;
    std::string state = fieldOf(fields, "PeriodLabel");
    const std::string minute = fieldOf(fields, "Minute");
    // Period and minute are joined by a space, e.g. "2nd" and "34" give "2nd 34". Either one alone
    // stands by itself.
    if (!minute.empty()) state += (state.empty() ? "" : " ") + minute;
    return state;
}

void replaceSlot(std::string& page, std::string_view slot, std::string_view text) {
    std::string escaped;
    appendHtmlText(escaped, text);
    // The search resumes after the inserted text, so a slot that occurs inside that text is not
    // replaced again and the loop ends.
    for (std::size_t at = 0; (at = page.find(slot, at)) != std::string::npos; at += escaped.size())
        page.replace(at, slot.size(), escaped);
}

bool isColor(const std::string& text) {
    // regex_match needs the whole text to match: "#" and exactly six hex digits. "#A0b1C2" passes,
    // while "#abc" and " #a0b1c2" do not.
    static const std::regex kColor("#[0-9a-fA-F]{6}");
    return std::regex_match(text, kColor);
}

// "HOL v RVB": short enough for a home screen's label.
std::string shortName(const GameSnapshot* snapshot) {
    if (!snapshot) return std::string(kAppName);
    const std::string& home = snapshot->facts.teams[kHome].id;
    const std::string& visitor = snapshot->facts.teams[kVisitor].id;
    // If either team id is empty, the app name is used instead.
    if (home.empty() || visitor.empty()) return std::string(kAppName);
    return home + " v " + visitor;
}

void writeIcons(JsonWriter& json) {
    json.key("icons").beginArray();
    // Writes four icon entries, each purpose at 192 and 512, e.g. src "app-icon-192.png" with
    // sizes "192x192".
    for (const std::string_view purpose : {"any", "maskable"}) {
        for (const std::string_view size : {"192", "512"}) {
            json.beginObject()
                .field("src", "app-icon-" + std::string(size) + ".png")
                .field("sizes", std::string(size) + "x" + std::string(size))
                .field("type", "image/png")
                .field("purpose", purpose)
                .endObject();
        }
    }
    json.endArray();
}

}  // namespace

std::string shareDescription(const GameSnapshot& snapshot) {
    const ScoreboardFields fields = scoreboardFields(snapshot);
    // E.g. "A 2, B 1". Missing fields leave gaps: with all four missing, the text is " , ".
    std::string text = fieldOf(fields, "HomeName") + " " + fieldOf(fields, "HomeScore") + ", " +
                       fieldOf(fields, "AwayName") + " " + fieldOf(fields, "AwayScore");
    const std::string state = stateOf(fields);
    // The state follows after a middle dot; with no state, the scores stand alone.
    return state.empty() ? text : text + " \u00b7 " + state;
}

std::string withShareTags(std::string page, const GameSnapshot* snapshot) {
    // Without a snapshot, the app name is the share title.
    replaceSlot(page, "{{shareTitle}}", snapshot ? snapshot->facts.caption : kAppName);
    replaceSlot(page, "{{shareText}}",
                snapshot ? shareDescription(*snapshot) : "The live game, as it happens.");
    return page;
}

std::string appManifest(const GameSnapshot* snapshot, const WebColors& colors) {
    const std::string& home = colors.homeColor();
    // A home colour that is not six-digit hex falls back to kIconBack.
    const std::string theme = isColor(home) ? home : std::string(kIconBack);
    JsonWriter json;
    json.beginObject()
        .field("name", snapshot ? snapshot->facts.caption : std::string(kAppName))
        .field("short_name", shortName(snapshot))
        .field("description", "The live game: score, box score, team and player figures.")
        // Relative to the manifest: a game of a wall ("/g/<id>/") is an app of its own.
        .field("id", "./")
        .field("start_url", "./")
        .field("scope", "./")
        .field("display", "standalone")
        .field("theme_color", theme)
        .field("background_color", kIconBack);
    writeIcons(json);
    json.endObject();
    return json.take();
}

}  // namespace kelvo::web
