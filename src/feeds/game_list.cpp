/*
 * Builds the JSON for a list of games: one object per game, and a wrapper that joins the prebuilt
 * objects under a sequence number. A game's snapshot may be absent, and every field then falls
 * back to an empty string, 0 or null, so an entry has the same keys either way. Colours come from
 * gameColors, which fills in each team's own colour from the folder's colours.
 */
#include "feeds/game_list.h"

#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"
#include "feeds/team_colors.h"
#include "game/game_state.h"

namespace kelvo {

namespace {

const char* stateName(const GameSnapshot* snapshot) {
    // No snapshot yet reads "waiting"; InProgress and EndOfPeriod both read "live".
    if (!snapshot) return "waiting";
    switch (snapshot->state.phase) {
        case GamePhase::NotStarted:
            return "notStarted";
        case GamePhase::Final:
            return "final";
        case GamePhase::InProgress:
        case GamePhase::EndOfPeriod:
            break;
    }
    return "live";
}

void writeTeam(JsonWriter& json, const GameSnapshot* snapshot, int team, const WebColors& colors) {
    const bool home = team == kHome;
    const std::string& color = home ? colors.homeColor() : colors.visitorColor();
    json.key(home ? "home" : "visitor").beginObject();
    if (snapshot) {
        const ScoreboardTexts& board = snapshot->texts.board;
        json.field("code", snapshot->facts.text(home ? board.homeId : board.visitorId));
        json.field("name", snapshot->facts.teams[team].name);
        json.field("score", home ? board.homeScore : board.visitorScore);
    } else {
        // Without a snapshot the side still gets its colour, from the settings.
        json.field("code", "").field("name", "").field("score", "");
    }
    json.field("color", color).endObject();
}

// The last goal the game file lists, so that a server started late still names it.
void writeLastGoal(JsonWriter& json, const GameSnapshot* snapshot) {
    json.key("lastGoal");
    // null when there is no snapshot or no goal yet.
    if (!snapshot || snapshot->facts.goals.empty()) {
        json.null();
        return;
    }
    const GoalFacts& goal = snapshot->facts.goals.back();
    json.beginObject().field("team", goal.team == kHome ? "H" : "V");
    json.field("player", goal.scorer.name);
    json.field("minute", goal.minute).endObject();
}

}  // namespace

std::string gameListEntryJson(const ListedGame& game, const WebColors& colors) {
    const GameSnapshot* snapshot = game.snapshot.get();
    JsonWriter json;
    json.beginObject().field("id", game.id).field("href", "g/" + game.id + "/");
    json.field("seq", static_cast<std::int64_t>(snapshot ? snapshot->sequence : 0));
    json.field("state", stateName(snapshot));
    json.field("status", snapshot ? snapshot->state.statusWithOvertime() : std::string());
    json.field("gone", game.gone);
    // fieldHockey only when showFhk is non-zero; soccer otherwise, including when there is no
    // snapshot.
    json.field("sport", snapshot && snapshot->model.showFhk != 0 ? "fieldHockey" : "soccer");
    json.field("caption", snapshot ? snapshot->facts.caption : std::string());
    json.field("period", snapshot ? snapshot->state.periodName : std::string());
    json.field("minute", snapshot ? snapshot->state.minute : std::string());
    json.field("changedAt", snapshot ? utcTimestamp(snapshot->changedAt) : std::string());
    const WebColors own = gameColors(colors, snapshot);
    writeTeam(json, snapshot, kVisitor, own);
    writeTeam(json, snapshot, kHome, own);
    // When a game still to come starts, as its file says.
    json.field("date", snapshot ? snapshot->facts.date : std::string());
    json.field("start", snapshot ? snapshot->facts.start : std::string());
    writeLastGoal(json, snapshot);
    json.key("lastMoment");
    if (game.lastMoment)
        json.raw(momentJson(*game.lastMoment));
    else
        json.null();
    return json.endObject().take();
}

std::string gameListJson(std::uint64_t wallSequence, const std::vector<std::string>& entries) {
    // The entries are spliced in unchanged, so each must already be a JSON object; seq 7 with
    // entries A and B gives {"seq":7,"games":[A,B]}, and no entries give an empty games array.
    std::string text = "{\"seq\":" + std::to_string(wallSequence) + ",\"games\":[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) text += ',';
        text += entries[i];
    }
    return text + "]}";
}

}  // namespace kelvo
