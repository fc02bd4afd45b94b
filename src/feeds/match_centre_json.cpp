/*
 * Writes a game snapshot's line-ups and timeline as JSON for the match-centre feeds, and the
 * starters as a vMix data source. writeLineups and writeTimeline each add one member to an object
 * the caller already has open, so they fit inside a larger game document. lineupsJson and
 * timelineJson wrap that same member in a document of its own through memberDocument. Every text
 * passes through facts.text, and people also get the names the facts tell for their team. Line-ups
 * list the visitor first, while the vMix array puts the home team first.
 */
#include "feeds/match_centre_json.h"

namespace kelvo {

namespace {

// Side codes indexed by the team number. The timeline checks for a team below zero and writes null
// instead of indexing here.
constexpr const char* kSide[2] = {"V", "H"};

// NotGiven, and any value the switch does not list, falls through to "notGiven", so a name is
// always returned.
const char* startersFromName(StartersFrom from) {
    switch (from) {
        case StartersFrom::Marked:
            return "marked";
        case StartersFrom::LineupPlay:
            return "lineupPlay";
        case StartersFrom::NotGiven:
            break;
    }
    return "notGiven";
}

// The person's members: the name as the file writes it, and as the facts tell it.
void writePersonFields(JsonWriter& json, const GameFacts& facts, int team,
                       const LineupPerson& person) {
    json.field("uni", person.uni).field("name", facts.text(person.name));
    // A team below zero, as on a timeline event without a team, has no roster to ask. Then
    // displayName and short are left out, and only the name as the file writes it goes out.
    if (team >= 0) {
        const PersonFacts told = facts.person(team, person.uni, person.name);
        json.field("displayName", told.name).field("short", told.shortName);
    }
    json.field("inRoster", person.inRoster);
}

void writePerson(JsonWriter& json, const GameFacts& facts, int team, std::string_view key,
                 const LineupPerson& person) {
    json.key(key);
    // An empty person, as the type's bool test reports it, still writes its key, with null, so the
    // member is always present.
    if (!person) {
        json.null();
        return;
    }
    json.beginObject();
    writePersonFields(json, facts, team, person);
    json.endObject();
}

void writeTime(JsonWriter& json, const GameTime& time) {
    json.field("period", time.period).field("periodName", time.periodName);
    json.field("clock", time.clock).field("minute", time.minute);
}

void writePlayers(JsonWriter& json, const GameFacts& facts, int team, std::string_view key,
                  const std::vector<LineupPlayer>& players) {
    json.key(key).beginArray();
    for (const LineupPlayer& player : players) {
        json.beginObject();
        writePersonFields(json, facts, team, player.person);
        json.field("position", facts.text(player.position));
        json.key("minutes");
        // A negative count goes out as null, which keeps it apart from a real zero.
        if (player.minutes < 0)
            json.null();
        else
            json.value(player.minutes);
        json.field("goalkeeperTime", player.goalkeeperTime).field("on", player.onMinute);
        json.field("off", player.offMinute).field("sentOff", player.sentOff);
        json.key("moves").beginArray();
        // Each field move becomes one {"on","minute"} object, in the order the player's moves hold
        // them.
        for (const FieldMove& move : player.moves)
            json.beginObject().field("on", move.on).field("minute", move.minute).endObject();
        json.endArray().endObject();
    }
    json.endArray();
}

void writeSubstitutions(JsonWriter& json, const GameFacts& facts, int team,
                        const std::vector<Substitution>& subs) {
    json.key("substitutions").beginArray();
    for (const Substitution& sub : subs) {
        json.beginObject().field("number", sub.number);
        // The time's four fields go flat into the substitution's object, not into a nested one.
        writeTime(json, sub.time);
        writePerson(json, facts, team, "on", sub.on);
        writePerson(json, facts, team, "off", sub.off);
        json.field("goalkeeper", sub.goalkeeper).field("text", facts.text(sub.text)).endObject();
    }
    json.endArray();
}

// A document of one member, which writeMember writes.
template <typename Writer>
std::string memberDocument(const Writer& writeMember) {
    // The callable writes one key and its value, and the braces around it make a complete document
    // such as {"lineups":{...}}.
    JsonWriter json;
    json.beginObject();
    writeMember(json);
    json.endObject();
    return json.take();
}

}  // namespace

void writeLineups(JsonWriter& json, const GameFacts& facts, const Lineups& lineups) {
    json.key("lineups").beginObject().field("gameMinutes", lineups.gameMinutes);
    json.key("teams").beginArray();
    // Visitor first, in the order the web page shows the teams.
    for (int team : {kVisitor, kHome}) {
        const TeamLineup& lineup = lineups.teams[team];
        json.beginObject().field("side", kSide[team]).field("given", lineup.given());
        json.field("startersFrom", startersFromName(lineup.startersFrom));
        writePlayers(json, facts, team, "starters", lineup.starters);
        writePlayers(json, facts, team, "bench", lineup.bench);
        writeSubstitutions(json, facts, team, lineup.substitutions);
        json.endObject();
    }
    json.endArray().endObject();
}

void writeTimeline(JsonWriter& json, const GameFacts& facts, const Timeline& timeline) {
    json.key("timeline").beginArray();
    for (const TimelineEvent& event : timeline.events) {
        json.beginObject().field("type", timelineKindName(event.kind));
        json.key("team");
        // An event with no team writes null here, and the same negative team keeps displayName and
        // short out of every person written below.
        if (event.team < 0)
            json.null();
        else
            json.value(kSide[event.team]);
        writeTime(json, event.time);
        json.field("number", event.number);
        writePerson(json, facts, event.team, "player", event.player);
        json.key("assists").beginArray();
        // Assists are plain person objects with no null case, unlike player and off.
        for (const LineupPerson& assist : event.assists) {
            json.beginObject();
            writePersonFields(json, facts, event.team, assist);
            json.endObject();
        }
        json.endArray();
        writePerson(json, facts, event.team, "off", event.off);
        json.key("score").beginObject().field("visitor", event.visitorScore);
        json.field("home", event.homeScore).endObject();
        json.field("card", event.card).field("penalty", event.penalty);
        json.field("goalkeeper", event.goalkeeper)
            .field("text", facts.text(event.text))
            .endObject();
    }
    json.endArray();
}

std::string lineupsJson(const GameSnapshot& snapshot) {
    return memberDocument(
        [&](JsonWriter& json) { writeLineups(json, snapshot.facts, snapshot.lineups); });
}

std::string timelineJson(const GameSnapshot& snapshot) {
    return memberDocument(
        [&](JsonWriter& json) { writeTimeline(json, snapshot.facts, snapshot.timeline); });
}

std::string vmixLineupJson(const GameSnapshot& snapshot) {
    const GameFacts& facts = snapshot.facts;
    JsonWriter json;
    json.beginArray();
    // The home team comes first here, the reverse of writeLineups. Only starters are listed, so a
    // team without them adds nothing, and a game with no line-up gives [].
    for (int team : {kHome, kVisitor}) {
        for (const LineupPlayer& player : snapshot.lineups.teams[team].starters) {
            const LineupPerson& person = player.person;
            json.beginObject().field("Team", facts.teams[team].id).field("Number", person.uni);
            // Name is the facts' display name for this team and number, not the name as the file
            // writes it.
            json.field("Name", facts.person(team, person.uni, person.name).name);
            json.field("Position", facts.text(player.position)).endObject();
        }
    }
    json.endArray();
    return json.take();
}

}  // namespace kelvo
