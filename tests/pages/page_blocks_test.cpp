#include "pages/page_blocks.h"

#include <gtest/gtest.h>

#include <set>

namespace kelvo {
namespace {

// Every text of a page is in exactly one block, and a block about one team is marked so, which
// is what lets the web page put the visitor first.
TEST(PageBlocksTest, EachTextOnceAndEachTeamsOwnBlocksMarked) {
    const TeamPageTexts page;
    const PageBlocks blocks = teamBlocks(page);
    std::set<const void*> texts;
    std::vector<int> teams;
    for (const PageBlock& block : blocks) {
        EXPECT_TRUE(texts.insert(block.label).second);
        if (block.lines != nullptr) {
            EXPECT_TRUE(texts.insert(block.lines).second);
        }
        teams.push_back(block.team);
    }
    EXPECT_EQ(texts.size(), 13u);
    const int none = PageBlock::kNoTeam;
    EXPECT_EQ(teams,
              (std::vector<int>{kHome, kHome, none, kVisitor, kVisitor, none, none, none, none}));
    EXPECT_EQ(blocks[0].label, &page.homeName);
    EXPECT_EQ(blocks[3].label, &page.visitorName);
}

// Only the scoring list and the play-by-play colour their lines; the box score has no heading.
TEST(PageBlocksTest, MarkedListsAndTheUnlabelledBoxScore) {
    const ViewerTexts texts;
    const PlayerTexts player;
    const struct {
        const char* page;
        PageBlocks blocks;
        std::vector<LineMarks> marks;
    } cases[] = {
        {"general", generalBlocks(texts.general), std::vector<LineMarks>(6, LineMarks::kNone)},
        {"summary", summaryBlocks(texts.summary), {LineMarks::kNone}},
        {"stats", statsBlocks(texts.stats[kHome]), std::vector<LineMarks>(3, LineMarks::kNone)},
        {"plays", playsBlocks(texts.plays), {LineMarks::kPlays}},
        {"scoring", scoringBlocks(texts.scoring), {LineMarks::kScoring, LineMarks::kNone}},
        {"scoreboard", scoreboardBlocks(texts.board), std::vector<LineMarks>(9, LineMarks::kNone)},
        {"player", playerBlocks(player), std::vector<LineMarks>(3, LineMarks::kNone)},
    };
    for (const auto& c : cases) {
        std::vector<LineMarks> marks;
        for (const PageBlock& block : c.blocks) marks.push_back(block.marks);
        EXPECT_EQ(marks, c.marks) << c.page;
    }
    const PageBlocks summary = summaryBlocks(texts.summary);
    EXPECT_EQ(summary[0].label, nullptr);
    EXPECT_EQ(summary[0].lines, &texts.summary.lines);
}

}  // namespace
}  // namespace kelvo
