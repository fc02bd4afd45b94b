/*
 * Builds each team's line-up, substitutions and minutes played from the game model. markStarters
 * takes starters from the roster's own marks or, failing those, from the team's first "FOR" play,
 * with the rest of the roster as bench. substitutionsOf reads the team's "SUB" plays. countMinutes
 * then replays substitutions and red cards in time order over starters and bench. People named in
 * text are resolved to roster lines by uniform, then by name, and kept as outside the roster when
 * nothing matches. gameEndSeconds bounds the minutes of anyone still on the field.
 */
#include "game/lineups.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/lineup_plays.h"
#include "game/name_match.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// Marks with this uniform are left out of the player list.
constexpr std::string_view kTeamLineUni = "TM";

std::string trimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // All-space text gives "".
    return first == std::string_view::npos ? std::string() : rtrimmed(text.substr(first));
}

LineupPerson rosterPerson(const GameModel& model, int team, const StatLine& line) {
    // Only people built from a roster line are marked as in the roster.
    return {trimmedText(line.uni.view()), trimmedText(model.fullName(team, line)), true};
}

// The name as held, or its match key against the name as held or written whole.
bool namesMatch(const GameModel& model, int team, const StatLine& line, std::string_view name,
                const std::string& key) {
    // A line with a blank name never matches.
    if (isBlank(line.name.view())) return false;
    if (rtrimmed(line.name.view()) == rtrimmed(name)) return true;
    // The key is tried against both the name as held and the full name, so either way of writing a
    // player finds them.
    return nameMatchKey(line.name.view()) == key || nameMatchKey(model.fullName(team, line)) == key;
}

const StatLine* rosterLine(const GameModel& model, int team, std::string_view uni,
                           std::string_view name) {
    // An exact, untrimmed match on uniform and name; the first such line wins.
    for (const StatLine& line : model.players[team])
        if (line.uni.view() == uni && line.name.view() == name) return &line;
    return nullptr;
}

void addGoalkeeperTime(const StatLine& line, LineupPlayer& player) {
    const Clock time{line[kGoalieMinutes], line[kGoalieSeconds]};
    // A goalkeeper gets file time only with goalie stats and a nonzero time; 89:30 then gives 90
    // minutes.
    if (!line.hasGoalieStats() || (time.minutes == 0 && time.seconds == 0)) return;
    player.goalkeeperTime = clockText(time);
    player.minutes = playedMinute(60LL * time.minutes + time.seconds);
}

LineupPlayer markedPlayer(const GameModel& model, int team, const PlayerMark& mark) {
    LineupPlayer player;
    player.position = mark.position;
    const StatLine* line = rosterLine(model, team, mark.uni.view(), mark.name.view());
    if (line == nullptr) {
        // A mark with no roster line keeps its own trimmed text, outside the roster, with no
        // goalkeeper time.
        player.person = {trimmedText(mark.uni.view()), trimmedText(mark.name.view()), false};
        return player;
    }
    player.person = rosterPerson(model, team, *line);
    addGoalkeeperTime(*line, player);
    return player;
}

std::vector<LineupPlayer> rosterInFileOrder(const GameModel& model, int team) {
    std::vector<LineupPlayer> players;
    for (const PlayerMark& mark : model.playerMarks[team]) {
        if (isBlank(mark.name.view()) || trimmedText(mark.uni.view()) == kTeamLineUni) continue;
        players.push_back(markedPlayer(model, team, mark));
        // Only a starter value of exactly 1 marks a starter.
        players.back().starter = mark.starter == 1;
    }
    return players;
}

const KeyPlay* firstLineupPlay(const GameModel& model, int team) {
    for (const KeyPlay& play : model.keyPlays) {
        if (play.action != "FOR") continue;
        // The team comes from the id in the play's text, else from the play's own side.
        if (teamOfPlay(model, play, readLineupText(play.text).teamId) == team) return &play;
    }
    return nullptr;
}

bool samePerson(const LineupPerson& a, const LineupPerson& b) {
    // Two people outside the roster never match, even with the same text, so nothing can be found
    // for them on the field.
    return a.inRoster && b.inRoster && a.uni == b.uni && a.name == b.name;
}

// The starters a line-up play lists; the rest of the roster is the bench.
void startersFromPlay(const GameModel& model, int team, const KeyPlay& play,
                      std::vector<LineupPlayer> roster, TeamLineup& lineup) {
    // The roster arrives by copy; each starter found in it is removed, so no one is both starter
    // and bench. A listed player outside the roster is still a starter.
    for (const NamedInText& named : readLineupText(play.text).players) {
        const LineupPerson person = findPerson(model, team, named.uni, named.name);
        const auto inRoster = std::ranges::find_if(
            roster, [&](const LineupPlayer& p) { return samePerson(p.person, person); });
        LineupPlayer starter;
        if (inRoster != roster.end()) {
            starter = *inRoster;
            roster.erase(inRoster);
        } else {
            starter.person = person;
        }
        starter.starter = true;
        lineup.starters.push_back(std::move(starter));
    }
    for (LineupPlayer& player : roster) player.starter = false;
    lineup.bench = std::move(roster);
    // The bench is set even when no starter was read; only the source stays unset.
    if (!lineup.starters.empty()) lineup.startersFrom = StartersFrom::LineupPlay;
}

void markStarters(const GameModel& model, int team, TeamLineup& lineup) {
    std::vector<LineupPlayer> roster = rosterInFileOrder(model, team);
    // Any marked starter makes the marks decide; line-up plays are then not read.
    if (std::ranges::any_of(roster, &LineupPlayer::starter)) {
        for (LineupPlayer& player : roster)
            (player.starter ? lineup.starters : lineup.bench).push_back(std::move(player));
        lineup.startersFrom = StartersFrom::Marked;
        return;
    }
    // With neither marks nor a line-up play the line-up is left without starters or bench.
    if (const KeyPlay* play = firstLineupPlay(model, team))
        startersFromPlay(model, team, *play, std::move(roster), lineup);
}

LineupPerson personInText(const GameModel& model, int team, const NamedInText& named) {
    // An empty name and uniform give a default person rather than a roster search.
    if (named.uni.empty() && named.name.empty()) return {};
    return findPerson(model, team, named.uni, named.name);
}

std::vector<Substitution> substitutionsOf(const GameModel& model, int team) {
    std::vector<Substitution> subs;
    for (const KeyPlay& play : model.keyPlays) {
        if (play.action != "SUB") continue;
        const SubstitutionText read = readSubstitutionText(play.text);
        if (teamOfPlay(model, play, read.teamId) != team) continue;
        Substitution sub;
        // Numbers count this team's substitutions from 1, in play order.
        sub.number = static_cast<int>(subs.size()) + 1;
        sub.time = gameTimeOf(model, play.period, play.clock);
        sub.text = play.text;
        sub.goalkeeper = read.goalkeeper;
        // Unreadable text still lists the substitution with its time and text, with no one on or
        // off.
        if (read.read) {
            sub.on = personInText(model, team, read.on);
            sub.off = personInText(model, team, read.off);
        }
        subs.push_back(std::move(sub));
    }
    return subs;
}

// --- minutes played --------------------------------------------------------------------------

// A change of who is on the field: a substitution, or a red card that sends a player off.
struct FieldChange {
    long long seconds = 0;
    std::string minute;
    LineupPerson on;
    LineupPerson off;
    bool sentOff = false;
};

std::vector<FieldChange> fieldChanges(const GameModel& model, int team, const TeamLineup& lineup) {
    std::vector<FieldChange> changes;
    for (const Substitution& sub : lineup.substitutions)
        changes.push_back({sub.time.seconds, sub.time.minute, sub.on, sub.off, false});
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        // Any side other than visitor counts as home; only penalties with the red-card bit send a
        // player off.
        if ((pen.vh == kVisitor ? kVisitor : kHome) != team || (pen.type & kPenRed) == 0) continue;
        const GameTime time = gameTimeOf(model, pen.prd, pen.time);
        const LineupPerson player = findPerson(model, team, pen.uni.view(), pen.name.view());
        changes.push_back({time.seconds, time.minute, {}, player, true});
    }
    // The stable sort keeps file order among changes at the same second, substitutions ahead of
    // red cards.
    std::ranges::stable_sort(changes, {}, &FieldChange::seconds);
    return changes;
}

struct OnField {
    LineupPlayer* player = nullptr;
    // since holds the seconds of play at which the player came on.
    long long since = -1;  // -1: off the field
    int minutes = 0;
    bool played = false;
};

OnField* onFieldEntry(std::vector<OnField>& field, const LineupPerson& person) {
    const auto it = std::ranges::find_if(
        field, [&](const OnField& f) { return samePerson(f.player->person, person); });
    return it != field.end() ? &*it : nullptr;
}

void leaveField(OnField& entry, long long seconds) {
    // Whole played minutes are subtracted: on at 0, off at 3690 s gives 62.
    entry.minutes += std::max(0, playedMinute(seconds) - playedMinute(entry.since));
    entry.since = -1;
}

void applyChange(std::vector<OnField>& field, const FieldChange& change) {
    // The player going off is handled first, and only if on the field; the one coming on only if
    // off it. A repeated change is thus ignored.
    if (OnField* off = onFieldEntry(field, change.off); off != nullptr && off->since >= 0) {
        leaveField(*off, change.seconds);
        off->player->offMinute = change.minute;
        off->player->moves.push_back({false, change.minute});
        off->player->sentOff = change.sentOff;
    }
    if (OnField* on = onFieldEntry(field, change.on); on != nullptr && on->since < 0) {
        on->since = change.seconds;
        on->played = true;
        on->player->onMinute = change.minute;
        on->player->moves.push_back({true, change.minute});
    }
}

int gamesPlayed(const GameModel& model, int team, const LineupPerson& person) {
    // The games-played count of the matching roster line, or 0 when there is none.
    for (const StatLine& line : model.players[team])
        if (samePerson(rosterPerson(model, team, line), person)) return line.gp;
    return 0;
}

void countMinutes(const GameModel& model, int team, long long end, TeamLineup& lineup) {
    std::vector<OnField> field;
    // Starters are on from kick-off and count as having played.
    for (LineupPlayer& player : lineup.starters) field.push_back({&player, 0, 0, true});
    for (LineupPlayer& player : lineup.bench) field.push_back({&player, -1, 0, false});
    for (const FieldChange& change : fieldChanges(model, team, lineup)) applyChange(field, change);
    for (OnField& entry : field) {
        // Players still on leave at the game's end, or at their own entry if that is later.
        if (entry.since >= 0) leaveField(entry, std::max(end, entry.since));
        // A player who never came on but whose roster line shows games played gets -1, minutes
        // unknown, rather than 0.
        const bool unknown = !entry.played && gamesPlayed(model, team, entry.player->person) > 0;
        // A goalkeeper's minutes are the file's own.
        if (entry.player->goalkeeperTime.empty())
            entry.player->minutes = unknown ? -1 : entry.minutes;
    }
}

// The seconds of play the game has run: to the clock of its current period, held within it; to
// the end of a period that ended.
long long gameEndSeconds(const GameModel& model) {
    const GameState state = gameState(model);
    // A game not started has run no time.
    if (state.phase == GamePhase::NotStarted) return 0;
    if (state.phase == GamePhase::EndOfPeriod) {
        const PeriodSpan span = periodSpan(model, state.endedPeriod);
        // An ended period with a known end counts up to that end whatever the clock says; an
        // open-ended overtime falls through to the clock.
        if (span.end >= 0) return span.end;
    }
    const GameTime now = gameTimeOf(model, model.statusPeriod, model.statusClock.view());
    const PeriodSpan span = periodSpan(model, model.statusPeriod);
    // A final with no readable clock counts to its period's end; otherwise the clock's seconds,
    // held within the status period, or that period's start when the clock is unreadable.
    if (now.clock.empty() && state.phase == GamePhase::Final && span.end >= 0) return span.end;
    return now.seconds;
}

}  // namespace

LineupPerson findPerson(const GameModel& model, int team, std::string_view uni,
                        std::string_view name) {
    // A uniform found in the roster wins over any name.
    if (!isBlank(uni)) {
        if (const StatLine* line = model.findPlayerByUni(team, trimmedText(uni)))
            return rosterPerson(model, team, *line);
    }
    if (!isBlank(name)) {
        const std::string key = nameMatchKey(name);
        for (const StatLine& line : model.players[team])
            if (namesMatch(model, team, line, name, key)) return rosterPerson(model, team, line);
    }
    // Nothing matched: the trimmed text is kept as a person outside the roster.
    return {trimmedText(uni), trimmedText(name), false};
}

int teamOfPlay(const GameModel& model, const KeyPlay& play, std::string_view idInText) {
    for (int team : {kVisitor, kHome})
        if (!idInText.empty() && trimmedText(model.teamId(team)) == idInText) return team;
    // An empty or unmatched id falls back to the play's side; any side but visitor counts as home.
    return play.vh == kVisitor ? kVisitor : kHome;
}

Lineups lineupsOf(const GameModel& model) {
    Lineups lineups;
    // One end serves both teams; the game's minutes round it up.
    const long long end = gameEndSeconds(model);
    lineups.gameMinutes = playedMinute(end);
    for (int team : {kVisitor, kHome}) {
        TeamLineup& lineup = lineups.teams[team];
        markStarters(model, team, lineup);
        // Substitutions must be set before countMinutes, whose field changes read them from the
        // line-up.
        lineup.substitutions = substitutionsOf(model, team);
        if (lineup.given()) countMinutes(model, team, end, lineup);
    }
    return lineups;
}

}  // namespace kelvo
