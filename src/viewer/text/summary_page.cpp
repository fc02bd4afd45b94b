/*
 * Builds the summary page's box score lines from the model into an emptied list.
 */
#include "viewer_texts.h"

namespace kelvo {

SummaryPageTexts ComposeSummaryPage(GameModel& model) {
    SummaryPageTexts page;
    page.memoStatsSummary.clear();
    buildBoxScore(model, page.memoStatsSummary);
    return page;
}

}  // namespace kelvo
