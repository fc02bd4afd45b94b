/*
 * Builds the scoring summary and cautions lists from the model's score and penalty entries: one
 * line per goal, followed by its description when present, and one line per card. Names are found
 * by uniform through findOrClaimPlayerByUni, which may claim a free roster slot, so the model is
 * taken as mutable.
 */
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

int teamOf(int32_t vh) {
    // Any vh other than kVisitor counts as the home team.
    return vh == kVisitor ? kVisitor : kHome;
}

// The name of the player wearing uni, claiming a free slot as the model does; "" when the roster
// has no room.
std::string nameByUni(GameModel& model, int team, std::string_view uni) {
    const StatLine* player = model.findOrClaimPlayerByUni(team, uni);
    // When no slot is found or claimed the name is empty, so the line ends with the team id and a
    // dash.
    return player != nullptr ? player->name.str() : std::string();
}

std::string goalLine(GameModel& model, int number, const ScoreEntry& goal) {
    const int team = teamOf(goal.vh);
    // Gives for example "V 2. 1st 12:05 HOL-Name": side, goal number, period name, clock, team id
    // and scorer.
    std::string line = printfText("%c%2i. %-3s %02i:%02i %s-%s", team == kVisitor ? 'V' : 'H',
                                  number, periodName(goal.prd, regulationPeriods(model)).c_str(),
                                  goal.time.minutes, goal.time.seconds, model.team[team].id.c_str(),
                                  nameByUni(model, team, goal.scorerUni.view()).c_str());
    // The season goal count is added only when it is nonzero.
    if (goal.seasong != 0) appendf(line, " (%i)", goal.seasong);
    // A second assist is shown only with a first.
    if (!isBlank(goal.assist1Uni.view())) {
        line += " (from " + nameByUni(model, team, goal.assist1Uni.view());
        if (!isBlank(goal.assist2Uni.view()))
            line += "; " + nameByUni(model, team, goal.assist2Uni.view());
        line += ")";
    }
    return line;
}

const char* cardText(int32_t type) {
    // Bits are tested yellow, then red, then green, so the first match wins; no card bit gives "".
    if (type & kPenYellow) return "YC";
    if (type & kPenRed) return "RC";
    if (type & kPenGreen) return "GC";
    return "";
}

std::string cautionLine(GameModel& model, const PenEntry& pen) {
    const int team = teamOf(pen.vh);
    return printfText("%3s %02i:%02i %s %s-%s",
                      periodName(pen.prd, regulationPeriods(model)).c_str(), pen.time.minutes,
                      pen.time.seconds, cardText(pen.type), model.team[team].id.c_str(),
                      nameByUni(model, team, pen.uni.view()).c_str());
}

}  // namespace

ScoringPageTexts composeScoringPage(GameModel& model) {
    ScoringPageTexts page;
    page.scoringHeading = " Scoring summary";
    // Score and penalty entries are indexed from 1 through count().
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& goal = model.scores[i];
        page.scoring.push_back(goalLine(model, i, goal));
        // The description's first character, a blank, is its marker: drawn in the list's colours.
        if (!isBlank(goal.desc.view()))
            page.scoring.push_back(printfText("%14s %s", "", goal.desc.c_str()));
    }
    // Each penalty entry yields one line, whatever its card text.
    page.cautionsHeading = " Cautions/ejections";
    for (int i = 1; i <= model.pens.count(); ++i)
        page.cautions.push_back(cautionLine(model, model.pens[i]));
    return page;
}

}  // namespace kelvo
