/*
 * Composes the scoreboard texts from the game model: caption, team ids and scores, the current
 * period, the latest plays and a team statistics table. Scores and table values come from index 0
 * of each team's period rows, the slot the team page shows as the total.
 */
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"

namespace kelvo {

namespace {

// The last two plays of the current period that have a line, older first.
std::string lastPlays(const GameModel& model) {
    std::string label;
    const int period = model.statusPeriod;
    // Periods outside the model's play lists have no plays to show.
    if (period < 0 || period >= kPeriodLists) return label;
    const std::vector<PlayEntry>& plays = model.periodPlays[static_cast<std::size_t>(period)];
    // Starts two entries from the end, or at 0 with two or fewer plays; entries with a null text
    // are skipped, so fewer than two lines may result.
    const std::size_t first = plays.size() > 2 ? plays.size() - 2 : 0;
    for (std::size_t i = first; i < plays.size(); ++i) {
        const char* text = model.playText(plays[i]);
        if (text == nullptr) continue;
        // Lines are joined with '\r', the label's line break.
        if (!label.empty()) label += '\r';
        label += text;
    }
    return label;
}

std::string teamInfo(const GameModel& model) {
    // While statusPeriod is 0 the table stays empty.
    if (model.statusPeriod == 0) return {};
    std::string info = printfText("%-20s %5s %5s %5s %7s %8s", "", "Shots", "Saves", "Fouls",
                                  "Corners", "Offsides");
    for (int t : {kVisitor, kHome}) {
        const TeamPeriods& rows = model.periods[t];
        // Names padded with dots to 20 columns line up under the blank first heading cell.
        appendf(info, "\r%-20s %5i %5i %5i %7i %8i",
                paddedRight(model.teamName(t), 20, '.').c_str(), rows.shots[0], rows.saves[0],
                rows.fouls[0], rows.corners[0], rows.offsides[0]);
    }
    return info;
}

}  // namespace

ScoreboardTexts composeScoreboard(const GameModel& model, std::string_view sourcePath) {
    ScoreboardTexts board;
    board.caption = printfText("%s vs %s, %s at %s", model.team[kVisitor].name.c_str(),
                               model.team[kHome].name.c_str(), model.venue.date.c_str(),
                               model.venue.location.c_str());
    // The info text is the source path as given.
    board.info = std::string(sourcePath);
    board.visitorId = model.team[kVisitor].id.str();
    board.homeId = model.team[kHome].id.str();
    board.visitorScore = std::to_string(model.periods[kVisitor].goals[0]);
    board.homeScore = std::to_string(model.periods[kHome].goals[0]);
    board.period = std::to_string(model.statusPeriod);
    board.lastPlay = lastPlays(model);
    board.teamInfo = teamInfo(model);
    return board;
}

}  // namespace kelvo
