/*
 * Lays out the "lineups" and "timeline" pages as PageLines from the model, the Lineups and the
 * Timeline. Every line added becomes a row of its own. Team ids and names are right-trimmed before
 * use. The line-ups page lists the visitor, then the home team after a blank line. The timeline
 * page renders each event by its kind, and most event lines end with the running score.
 */
#include "pages/match_centre_pages.h"

#include "game/periods.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

void addLine(PageLines& page, std::string line) {
    // Each line is wrapped as a one-line row.
    page.rows.push_back({{std::move(line)}});
}

std::string teamId(const GameModel& model, int team) {
    return rtrimmed(model.teamId(team));
}

// "#9 Ann Lee"; the name alone where the uniform is not known.
std::string numbered(const LineupPerson& person) {
    // With a uniform but no name, the result is "#9" alone.
    if (person.uni.empty()) return person.name;
    return person.name.empty() ? "#" + person.uni : "#" + person.uni + " " + person.name;
}

std::string minutesText(int minutes) {
    // A negative minute count prints as "-".
    return minutes < 0 ? std::string("-") : std::to_string(minutes);
}

std::string playerLine(const LineupPlayer& player) {
    std::string notes;
    for (std::size_t i = 0; i < player.moves.size(); ++i) {
        // Only the last move of a sent-off player, when that move is an "off", reads "sent off".
        // With moves on 30 and off 60 and sentOff set, the notes read " on 30 sent off 60".
        const bool sentOff = player.sentOff && i + 1 == player.moves.size();
        notes += player.moves[i].on ? " on " : sentOff ? " sent off " : " off ";
        notes += player.moves[i].minute;
    }
    if (!player.goalkeeperTime.empty()) notes += " goalkeeper " + player.goalkeeperTime;
    if (!player.person.inRoster) notes += " not on the roster";
    // These columns line up under the header row that addTeam writes.
    std::string line =
        printfText("  %-3s %-24s %-4s %3s", player.person.uni.c_str(), player.person.name.c_str(),
                   player.position.c_str(), minutesText(player.minutes).c_str());
    // The trim drops the padding left when there are no notes.
    return rtrimmed(line + notes);
}

std::string substitutionLine(const Substitution& sub) {
    std::string what = sub.text;
    // Only an understood substitution is rebuilt from its two people. Any other keeps its own
    // text.
    if (sub.understood())
        what = std::string(sub.goalkeeper ? "Goalkeeper " : "") + numbered(sub.on) + " for " +
               numbered(sub.off);
    return printfText("  %6s  %s", sub.time.minute.c_str(), what.c_str());
}

void addPlayers(PageLines& page, const char* heading, const std::vector<LineupPlayer>& players) {
    addLine(page, heading);
    for (const LineupPlayer& player : players) addLine(page, playerLine(player));
}

void addTeam(PageLines& page, const GameModel& model, const TeamLineup& lineup, int team) {
    addLine(page, rtrimmed(model.teamName(team)) + " (" + teamId(model, team) + ")");
    // Without line-ups the placeholder stands in for the player lists, but the substitutions are
    // still listed after it.
    if (!lineup.given()) {
        addLine(page, "Line-ups not given");
    } else {
        addLine(page, printfText("  %-3s %-24s %-4s %3s", "No", "Name", "Pos", "Min"));
        addPlayers(page, "Starters", lineup.starters);
        addPlayers(page, "Bench", lineup.bench);
    }
    addLine(page, "Substitutions");
    if (lineup.substitutions.empty()) addLine(page, "  none");
    for (const Substitution& sub : lineup.substitutions) addLine(page, substitutionLine(sub));
}

std::string scoreText(const GameModel& model, const TimelineEvent& event) {
    return printfText("%s %d, %s %d", teamId(model, kVisitor).c_str(), event.visitorScore,
                      teamId(model, kHome).c_str(), event.homeScore);
}

std::string goalText(const GameModel& model, const TimelineEvent& event) {
    std::string text = event.penalty ? "Goal (penalty): " : "Goal: ";
    text += event.player ? event.player.name : std::string("(scorer not given)");
    std::string assists;
    // Assists are comma-joined inside parentheses, e.g. "Goal: Ann Lee (Bo Kim, Cy Ray), ABC 1,
    // DEF 0".
    for (const LineupPerson& assist : event.assists)
        assists += (assists.empty() ? "" : ", ") + assist.name;
    if (!assists.empty()) text += " (" + assists + ")";
    return text + ", " + scoreText(model, event);
}

std::string cardText(const TimelineEvent& event) {
    std::string colour = event.card.empty() ? "Card" : event.card + " card";
    // Upper-cases a leading ASCII letter by subtracting 32, so "yellow card" becomes "Yellow
    // card". Any other first character is left as it is.
    colour[0] = static_cast<char>(colour[0] - (colour[0] >= 'a' && colour[0] <= 'z' ? 32 : 0));
    return event.player ? colour + ": " + event.player.name : colour;
}

std::string substitutionText(const TimelineEvent& event) {
    // If either person is not on the roster, the event's own text is used instead of the rebuilt
    // sentence.
    if (!event.player.inRoster || !event.off.inRoster) return event.text;
    return std::string(event.goalkeeper ? "Goalkeeper change: " : "Substitution: ") +
           event.player.name + " for " + event.off.name;
}

std::string periodName(const GameModel& model, const TimelineEvent& event) {
    // The ordinal depends on how many regulation periods the model has, so periods after
    // regulation can read differently from regulation ones.
    return periodOrdinal(event.time.period, regulationPeriods(model));
}

std::string eventText(const GameModel& model, const TimelineEvent& event) {
    switch (event.kind) {
        case TimelineKind::PeriodStart:
            return "Start of " + periodName(model, event);
        case TimelineKind::PeriodEnd:
            return "End of " + periodName(model, event) + ", " + scoreText(model, event);
        case TimelineKind::Final:
            return "Final, " + scoreText(model, event);
        case TimelineKind::Goal:
            return goalText(model, event);
        case TimelineKind::Card:
            return cardText(event);
        case TimelineKind::Substitution:
            return substitutionText(event);
        case TimelineKind::PenaltyCorner:
        case TimelineKind::PenaltyStroke:
            return event.text;
    }
    // Reached only for a kind outside the listed enumerators, which then gets an empty text.
    return {};
}

}  // namespace

PageLines lineupsPageLines(const GameModel& model, const Lineups& lineups) {
    PageLines page{"lineups", "Line-ups", {}};
    for (int team : {kVisitor, kHome}) {
        // A blank line separates the two teams.
        if (team == kHome) addLine(page, "");
        addTeam(page, model, lineups.teams[team], team);
    }
    return page;
}

PageLines timelinePageLines(const GameModel& model, const Timeline& timeline) {
    PageLines page{"timeline", "Timeline", {}};
    for (const TimelineEvent& event : timeline.events) {
        // An event with no team (a negative index) leaves the team column empty.
        const std::string team = event.team < 0 ? std::string() : teamId(model, event.team);
        // The minute is right-aligned in 6 columns and the team id left-aligned in 5, then the
        // text. Trailing blanks are trimmed.
        addLine(page, rtrimmed(printfText("%6s  %-5s %s", event.time.minute.c_str(), team.c_str(),
                                          eventText(model, event).c_str())));
    }
    // The loop adds nothing for an empty timeline, so the placeholder is the page's only line.
    if (timeline.events.empty()) addLine(page, "No events yet");
    return page;
}

}  // namespace kelvo
