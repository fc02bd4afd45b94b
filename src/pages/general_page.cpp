/*
 * Builds the texts of the General info page from a game model: the two team lines, the date, site,
 * start time and attendance, the officials, the notes and each team's roster. Multi-line texts use
 * '\r' as the line break, which the page-lines layer splits into separate lines.
 * sortRostersAndComposeGeneralPage sorts the model's players by uniform before it composes the
 * rosters, so the lists read in uniform order and the model stays sorted afterwards.
 */
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

std::string teamsText(const GameModel& model) {
    const TeamHeader& v = model.team[kVisitor];
    const TeamHeader& h = model.team[kHome];
    // Visitor first, then home, joined by '\r' so the label reads as two lines.
    return printfText("%s (%s) -- Record: %s\r", v.name.c_str(), v.id.c_str(), v.record.c_str()) +
           printfText("%s (%s) -- Record: %s", h.name.c_str(), h.id.c_str(), h.record.c_str());
}

std::string generalText(const Venue& venue) {
    std::string text =
        printfText("Date: %s  Site: %s\r", venue.date.c_str(), venue.location.c_str()) +
        printfText("Start time: %s", venue.start.c_str());
    // An attendance of zero is left out entirely. The cast to long matches %ld whatever type
    // attend has.
    if (venue.attend != 0) appendf(text, "  Attend: %ld", static_cast<long>(venue.attend));
    return text;
}

// Only the first three officials are shown; a blank first one still leaves "; " before the next.
std::string officialsText(const GameModel& model) {
    std::string text = "Officials: ";
    for (int i = 0; i < 3; ++i) {
        const auto& name = model.official[static_cast<std::size_t>(i)];
        if (isBlank(name.view())) continue;
        if (i > 0) text += "; ";
        text += name.view();
    }
    return text;
}

std::string notesText(const GameModel& model) {
    std::string text = "Notes:";
    // Each non-blank note goes on a line of its own after "Notes:". With no notes, the text is
    // just "Notes:".
    for (const auto& note : model.note) {
        if (isBlank(note.view())) continue;
        text += '\r';
        text += note.view();
    }
    return text;
}

}  // namespace

void composeRoster(const GameModel& model, int team, GeneralPageTexts& page) {
    std::string& heading = team == kVisitor ? page.visitorRosterHeading : page.homeRosterHeading;
    TextLines& list = team == kVisitor ? page.visitorRoster : page.homeRoster;
    // The team name is padded with one blank on each side, e.g. " Lions roster ".
    heading = printfText(" %s roster ", model.team[team].name.c_str());
    list.clear();
    for (const StatLine& player : model.players[team]) {
        if (isBlank(player.name.view())) continue;
        // "%-2s" pads the uniform to two columns, so uniform "9" and name "Ann Lee" give "9  Ann
        // Lee".
        list.push_back(printfText("%-2s %s", player.uni.c_str(), player.name.c_str()));
    }
}

GeneralPageTexts sortRostersAndComposeGeneralPage(GameModel& model) {
    GeneralPageTexts page;
    page.teams = teamsText(model);
    page.general = generalText(model.venue);
    page.officials = officialsText(model);
    page.notes = notesText(model);
    // The sort must come before composeRoster so the lists follow uniform order. It also reorders
    // the model itself, which is why the model is taken by non-const reference.
    sortPlayersByUniform(model);
    composeRoster(model, kVisitor, page);
    composeRoster(model, kHome, page);
    return page;
}

}  // namespace kelvo
