/*
 * Turns the composed viewer and player texts into plain text for printing. Each page starts with a
 * "== name ==" heading, followed by its labels and line lists in the order the page's writer gives
 * them. Labels go through appendLabel, which turns carriage returns into newlines, and line lists
 * go through appendLines, one line each.
 */
#include "page_output.h"

namespace kelvo::cli {

namespace {

void heading(std::string_view name, std::string& out) {
    out += "== ";
    out += name;
    out += " ==\n";
}

void general(const GeneralPageTexts& p, std::string& out) {
    appendLabel(p.lblSummaryTeams, out);
    appendLabel(p.lblSummaryGeneral, out);
    appendLabel(p.lblSummaryOfficials, out);
    appendLabel(p.lblSummaryNotes, out);
    appendLabel(p.lblSummaryHroster, out);
    appendLines(p.lbHroster, out);
    appendLabel(p.lblSummaryVroster, out);
    appendLines(p.lbVroster, out);
}

void team(const TeamPageTexts& p, std::string& out) {
    appendLabel(p.lblTeamH, out);
    appendLabel(p.lblTeamHstats, out);
    appendLabel(p.lblTeamFields, out);
    appendLabel(p.lblTeamV, out);
    appendLabel(p.lblTeamVstats, out);
    appendLabel(p.lblTeamGoals, out);
    appendLines(p.lbTeamGoals, out);
    appendLabel(p.lblTeamShots, out);
    appendLines(p.lbTeamShots, out);
    appendLabel(p.lblTeamSvs, out);
    appendLines(p.lbTeamSvs, out);
    appendLabel(p.lblTeamCks, out);
    appendLines(p.lbTeamCks, out);
}

void stats(const StatsPageTexts& p, std::string& out) {
    appendLabel(p.lblStatsTeam, out);
    appendLabel(p.lblStatsStats, out);
    appendLines(p.lbStatsStats, out);
    appendLabel(p.lblStatsGoalie, out);
    appendLines(p.lbStatsGoalie, out);
}

void scoring(const ScoringPageTexts& p, std::string& out) {
    appendLabel(p.lblScoringSummary, out);
    appendLines(p.lbScoringSummary, out);
    appendLabel(p.lblCautions, out);
    appendLines(p.lbCautions, out);
}

void scoreboard(const ScoreboardTexts& b, std::string& out) {
    appendLabel(b.caption, out);
    appendLabel(b.lblInfo, out);
    appendLabel(b.lblBoardHomeid, out);
    appendLabel(b.lblBoardHscore, out);
    appendLabel(b.lblBoardPrd, out);
    appendLabel(b.lblBoardVisid, out);
    appendLabel(b.lblBoardVscore, out);
    appendLabel(b.lblBoardTmInfo, out);
    appendLabel(b.lblBoardLastPlay, out);
}

}  // namespace

void appendLabel(std::string_view text, std::string& out) {
    // Labels use '\r' as their line break: "A\rB" becomes "A\nB\n". A "\r\n" pair becomes two
    // newlines.
    for (char c : text) out += c == '\r' ? '\n' : c;
    out += '\n';
}

void appendLines(const TextLines& lines, std::string& out) {
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
}

// Returns false for a name with no page here, such as "player", and leaves out as it was.
bool appendViewerPage(std::string_view name, const ViewerTexts& texts, std::string& out) {
    const std::size_t start = out.size();
    heading(name, out);
    if (name == "general") {
        general(texts.general, out);
    } else if (name == "summary") {
        appendLines(texts.summary.memoStatsSummary, out);
    } else if (name == "team") {
        team(texts.team, out);
    } else if (name == "home") {
        // The home and visitor pages share one layout, picked by team index from texts.stats.
        stats(texts.stats[kHome], out);
    } else if (name == "visitor") {
        stats(texts.stats[kVisitor], out);
    } else if (name == "plays") {
        appendLabel(texts.plays.lblPlays, out);
        appendLines(texts.plays.lbPlays, out);
    } else if (name == "scoring") {
        scoring(texts.scoring, out);
    } else if (name == "scoreboard") {
        scoreboard(texts.board, out);
    } else {
        // Removes the heading already written, so a failed call leaves no trace in out.
        out.resize(start);
        return false;
    }
    return true;
}

// The player page has its own texts, so it is written here rather than by appendViewerPage.
void appendPlayerPage(const PlayerTexts& texts, std::string& out) {
    heading("player", out);
    appendLabel(texts.caption, out);
    appendLabel(texts.lblGameStats, out);
    appendLines(texts.memoStats, out);
    appendLabel(texts.lblPlays, out);
    appendLines(texts.memoPlays, out);
}

}  // namespace kelvo::cli
