/*
 * Checks how composed page texts become PageLines: a caption plus rows of lines, each with a
 * highlight flag. viewerPageLines picks a viewer page by name, and playerPageLines builds the
 * player page. appendPageText renders either kind as "== name ==" followed by each line of every
 * row, each ending in a newline.
 */
#include "pages/page_lines.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// Keeps only each row's lines, so row grouping can be compared without the highlight flags.
std::vector<Lines> rowsOf(const PageLines& page) {
    std::vector<Lines> rows;
    for (const PageRow& row : page.rows) rows.push_back(row.lines);
    return rows;
}

// A label is one row of its lines: each '\r' starts a line, and a text ending in one ends in an
// empty line.
TEST(PageLinesTest, LabelsAndListsAsRows) {
    ViewerTexts texts;
    // The trailing '\r' ends the label in an empty line, giving {"Goals", "by period", ""}. The
    // empty cautions heading still yields one row holding one empty line.
    texts.scoring.scoringHeading = "Goals\rby period\r";
    texts.scoring.scoring = {"V one", "H two"};
    texts.scoring.cautionsHeading = "";
    const std::optional<PageLines> page = viewerPageLines("scoring", texts);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->caption, "Scores/Cautions");
    EXPECT_EQ(rowsOf(*page),
              (std::vector<Lines>{{"Goals", "by period", ""}, {"V one"}, {"H two"}, {""}}));
    std::string out;
    appendPageText(*page, out);
    // Empty lines come out as blank lines, so the heading's empty line gives the double newline
    // after "by period".
    EXPECT_EQ(out, "== scoring ==\nGoals\nby period\n\nV one\nH two\n\n");
}

// A play's continuation lines stay with it; a highlighted play (a goal) is marked "s".
TEST(PageLinesTest, PlaysKeepTheirContinuationLines) {
    ViewerTexts texts;
    texts.plays.playsHeading = " 1st Period ";
    // The "s -" line continues the goal before it and joins that row, so five rows come from five
    // lines plus the heading. The "c" line stands as its own row.
    texts.plays.plays = {"V 01:00  Foul on RVB Achter, Lina.", "s 29:23  GOAL by HOL Ann Lee, a",
                         "s -      long one", "c            Water break",
                         "H 30:00  Shot -      wide."};
    const std::optional<PageLines> page = viewerPageLines("plays", texts);
    ASSERT_TRUE(page);
    const std::vector<Lines> expected = {{" 1st Period "},
                                         {"V 01:00  Foul on RVB Achter, Lina."},
                                         {"s 29:23  GOAL by HOL Ann Lee, a", "s -      long one"},
                                         {"c            Water break"},
                                         {"H 30:00  Shot -      wide."}};
    EXPECT_EQ(rowsOf(*page), expected);
    std::vector<bool> highlighted;
    for (const PageRow& row : page->rows) highlighted.push_back(row.highlighted);
    // Only the row whose play starts with "s" is highlighted; the heading and the "V", "c" and "H"
    // rows are not.
    EXPECT_EQ(highlighted, (std::vector<bool>{false, false, true, false, false}));
}

TEST(PageLinesTest, OnlyViewerPagesByName) {
    const ViewerTexts texts;
    for (const char* name :
         {"general", "summary", "team", "home", "visitor", "plays", "scoring", "scoreboard"})
        EXPECT_TRUE(viewerPageLines(name, texts)) << name;
    // The player page is only reached through playerPageLines, and unknown names, including the
    // empty one, give nullopt.
    for (const char* name : {"player", "box", ""})
        EXPECT_FALSE(viewerPageLines(name, texts)) << name;
}

TEST(PageLinesTest, PlayerPage) {
    PlayerTexts texts;
    texts.caption = "#9 Ann Lee";
    texts.gameStats = "Game";
    texts.stats = {"a", "b"};
    texts.playsHeading = "Plays";
    texts.plays = {"1st period"};
    std::string out;
    appendPageText(playerPageLines(texts), out);
    // The player page's header name is "player", and the caption is its first line.
    EXPECT_EQ(out, "== player ==\n#9 Ann Lee\nGame\na\nb\nPlays\n1st period\n");
}

}  // namespace
}  // namespace kelvo
