#pragma once

#include <string>
#include <vector>

#include "pages/player_texts.h"
#include "pages/viewer_texts.h"

namespace kelvo {

// How a list's lines are coloured: by the marker character in front of each line.
enum class LineMarks { kNone, kScoring, kPlays };

// One block of a page: a label (a heading, or a text of its own) and the list under it. The text
// pages, the web's pages document and the viewer all walk the same lists, so a block added to a
// page reaches all three.
struct PageBlock {
    static constexpr int kNoTeam = -1;

    const std::string* label = nullptr;  // none above the box score
    const TextLines* lines = nullptr;    // none under a label that stands alone
    LineMarks marks = LineMarks::kNone;
    int team = kNoTeam;  // kVisitor or kHome for a block about one team alone
};

using PageBlocks = std::vector<PageBlock>;

// Each page's blocks in the order the page reads, top to bottom and left to right.
PageBlocks generalBlocks(const GeneralPageTexts& page);
PageBlocks summaryBlocks(const SummaryPageTexts& page);
PageBlocks teamBlocks(const TeamPageTexts& page);
PageBlocks statsBlocks(const StatsPageTexts& page);
PageBlocks playsBlocks(const PlaysPageTexts& page);
PageBlocks scoringBlocks(const ScoringPageTexts& page);
PageBlocks scoreboardBlocks(const ScoreboardTexts& board);
PageBlocks playerBlocks(const PlayerTexts& texts);

}  // namespace kelvo
