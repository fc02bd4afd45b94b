#include "viewer_texts.h"

namespace kelvo {

ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod) {
    ViewerTexts texts;
    texts.board = ComposeScoreboard(model, sourcePath);
    // The general page and the player lists sort by uniform, the goalie lists by goalie order,
    // and the box score rebuilds the totals lines: the order decides what each page reads.
    texts.general = ComposeGeneralPage(model);
    texts.scoring = ComposeScoringPage(model);
    texts.team = ComposeTeamPage(model);
    ComposeGoalieList(model, kVisitor, texts.stats[kVisitor]);
    ComposeGoalieList(model, kHome, texts.stats[kHome]);
    ComposePlayerList(model, kVisitor, texts.stats[kVisitor]);
    ComposePlayerList(model, kHome, texts.stats[kHome]);
    texts.plays = ComposePeriodButtons(model, selectedPeriod);
    texts.summary = ComposeSummaryPage(model);
    return texts;
}

}  // namespace kelvo
