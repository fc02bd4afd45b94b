#include "pages/viewer_texts.h"

namespace kelvo {

ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod) {
    ViewerTexts texts;
    texts.board = composeScoreboard(model, sourcePath);
    // The general page and the player lists sort by uniform, the goalie lists by goalie order,
    // and the box score rebuilds the totals lines: the order decides what each page reads.
    texts.general = sortRostersAndComposeGeneralPage(model);
    texts.scoring = composeScoringPage(model);
    texts.team = composeTeamPage(model);
    sortAndComposeGoalieList(model, kVisitor, texts.stats[kVisitor]);
    sortAndComposeGoalieList(model, kHome, texts.stats[kHome]);
    sortAndComposePlayerList(model, kVisitor, texts.stats[kVisitor]);
    sortAndComposePlayerList(model, kHome, texts.stats[kHome]);
    texts.plays = composePeriodButtons(model, selectedPeriod);
    texts.summary = composeSummaryPage(model);
    return texts;
}

}  // namespace kelvo
