/*
 * Puts a fresh composition on every page of the viewer, then emits pagesComposed.
 */
#include "tform_viewer.h"

namespace kelvo {

void TformViewer::showTexts(const ViewerTexts& texts) {
    // Paint once, when every page holds the new composition.
    setUpdatesEnabled(false);
    showBoard(texts.board);
    showGeneralPage(texts.general);
    showScoringPage(texts.scoring);
    showTeamPage(texts.team);
    showStatsPage(texts.stats[kVisitor], kVisitor);
    showStatsPage(texts.stats[kHome], kHome);
    showPlaysPage(texts.plays);
    showSummaryPage(texts.summary);
    setUpdatesEnabled(true);
    emit pagesComposed();
}

void TformViewer::composeAndShow(std::string_view sourcePath) {
    // The plays page is composed for the period currently selected.
    showTexts(composeViewerTexts(model_, sourcePath, selectedPeriod_));
}

}  // namespace kelvo
