#include "pages/viewer_texts.h"

namespace kelvo {

ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod) {
    return composeViewerTexts(model, sourcePath, selectedPeriod, OptionalPages{});
}

ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod,
                               const OptionalPages& chosen) {
    ViewerTexts texts;
    if (chosen.scoreboard) texts.board = composeScoreboard(model, sourcePath);
    // The general page and the player lists sort by uniform, the goalie lists by goalie order,
    // and the box score rebuilds the totals lines: the order decides what each page reads.
    texts.general = sortRostersAndComposeGeneralPage(model);
    texts.scoring = composeScoringPage(model);
    if (chosen.team) texts.team = composeTeamPage(model);
    sortAndComposeGoalieList(model, kVisitor, texts.stats[kVisitor]);
    sortAndComposeGoalieList(model, kHome, texts.stats[kHome]);
    sortAndComposePlayerList(model, kVisitor, texts.stats[kVisitor]);
    sortAndComposePlayerList(model, kHome, texts.stats[kHome]);
    if (chosen.plays) texts.plays = composePeriodButtons(model, selectedPeriod);
    texts.summary = composeSummaryPage(model);
    return texts;
}

}  // namespace kelvo
