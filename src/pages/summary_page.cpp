/*
 * Fills the summary page with the box score lines buildBoxScore writes from the model.
 */
#include "pages/viewer_texts.h"

namespace kelvo {

SummaryPageTexts composeSummaryPage(GameModel& model) {
    SummaryPageTexts page;
    page.lines.clear();
    buildBoxScore(model, page.lines);
    return page;
}

}  // namespace kelvo
