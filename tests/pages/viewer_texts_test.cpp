/*
 * Checks composeViewerTexts, which turns a GameModel into the viewer's text pages for one selected
 * period: board, team, per-team stats, general rosters, plays and summary. Models are built either
 * with the pagetest helpers or by loading an XML game through GameReader, inside a fixture that
 * writes the file to a per-process temporary folder. The tests pin down the order in which the
 * pages are composed, since the box-score step rewrites the model's totals, and how entries
 * without text are shown.
 */
#include "pages/viewer_texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/game_reader.h"
#include "page_model.h"

namespace kelvo {
namespace {

using pagetest::addPlay;
using pagetest::resetModel;
using pagetest::setPlayer;
using pagetest::setTeam;

// Totals are set to 99 while the two players' shots add up to 5. A page showing 99 was therefore
// built from the loaded totals, and a page showing 5 from the players' sums.
TEST(ViewerTexts, PagesComposedBeforeTheBoxScoreShowTheTotalsAsLoaded) {
    auto model = resetModel();
    setTeam(*model, kVisitor, "EAG", "Eagles");
    model->statusPeriod = 1;
    setPlayer(*model, kVisitor, 0, "14", "Bo Diaz")[kShotsSh] = 3;
    setPlayer(*model, kVisitor, 1, "9", "Al Ray")[kShotsSh] = 2;
    model->totals[kVisitor][kShotsSh] = 99;
    addPlay(*model, 1, 'p', kVisitor, "00:12  Kickoff by Eagles.");
    const ViewerTexts texts = composeViewerTexts(*model, "game.xml", 1);
    EXPECT_EQ(texts.board.caption, "Eagles vs Home                ,  at ");
    EXPECT_EQ(texts.team.visitorStats, "99\r0\r0\r0\r0\r");
    // Players are sorted by number as a number, so 9 comes before 14; plain string order would put
    // 14 first.
    EXPECT_EQ(texts.stats[kVisitor].players,
              (TextLines{"9  Al Ray                   0   0     2   0     -  0  0",
                         "14 Bo Diaz                  0   0     3   0     -  0  0",
                         "   Team totals              0   0    99   0     0  0  0"}));
    EXPECT_EQ(texts.general.visitorRoster, (TextLines{"9  Al Ray", "14 Bo Diaz"}));
    EXPECT_EQ(texts.plays.plays, (TextLines{"V 00:12  Kickoff by Eagles."}));
    EXPECT_FALSE(texts.summary.lines.empty());
    // The box score came last and left the players' sums in the totals line.
    EXPECT_EQ(model->totals[kVisitor][kShotsSh], 5);
}

// The status period is 9, the only play is in period 6 and period 7 is selected. The plays list
// stays empty because nothing happened in period 7, and the board's last play is still empty.
TEST(ViewerTexts, SelectedPeriodBeyondTheModelComposesEveryPage) {
    auto model = resetModel();
    model->statusPeriod = 9;
    addPlay(*model, 6, 'p', kHome, "99:00  Last play.");
    const ViewerTexts texts = composeViewerTexts(*model, "game.xml", 7);
    EXPECT_TRUE(texts.plays.plays.empty());
    EXPECT_EQ(texts.plays.periodButtonVisible[6], true);
    EXPECT_EQ(texts.board.lastPlay, "");
}

// A second period ending with a text-less play after "End of the game.", and a first period
// holding an empty comment: neither entry may borrow the first play's text.
const char* const kTextlessEntriesGame = R"(<?xml version="1.0"?>
<sogame>
<venue visid="EAG" homeid="HAW" visname="Eagles" homename="Hawks" date="09/14/2026"
  location="North Field" start="7:00 PM"/>
<status period="2"/>
<team vh="V" id="EAG" name="Eagles"><linescore line="0,1" score="1"/></team>
<team vh="H" id="HAW" name="Hawks"><linescore line="0,0" score="0"/></team>
<plays>
<period number="1">
<play vh="V" clock="00:00" text="Kickoff by Eagles."/>
<comment/>
</period>
<period number="2">
<play vh="H" clock="90:00" text="End of the game."/>
<play vh="H" action="SUB"/>
</period>
</plays>
</sogame>
)";

class TextlessEntries : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing files. TearDown removes the whole folder.
        dir_ = std::filesystem::temp_directory_path() / ("kelvo-pages-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        const std::filesystem::path game = dir_ / "game.xml";
        std::ofstream(game) << kTextlessEntriesGame;
        GameReader reader(*model_, (dir_ / "1.xml").string());
        // A fatal failure in SetUp skips the test body, so no test runs on a model that failed to
        // load.
        ASSERT_TRUE(reader.loadGame(game.string()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::unique_ptr<GameModel> model_ = std::make_unique<GameModel>();
};

TEST_F(TextlessEntries, ShowOnlyTheirMarkers) {
    const ViewerTexts period2 = composeViewerTexts(*model_, "game.xml", 2);
    // The text-less SUB play keeps only its team marker and a blank.
    EXPECT_EQ(period2.plays.plays, (TextLines{"H 90:00  End of the game.", "H "}));
    EXPECT_EQ(period2.board.lastPlay, "90:00  End of the game.");

    const ViewerTexts period1 = composeViewerTexts(*model_, "game.xml", 1);
    // The empty comment shows as its marker followed by 40 blanks; it does not take the kickoff's
    // text.
    EXPECT_EQ(period1.plays.plays,
              (TextLines{"V 00:00  Kickoff by Eagles.", "c " + std::string(40, ' ')}));
    // The board's last play is period 2's last play with text, even when period 1 is selected.
    EXPECT_EQ(period1.board.lastPlay, "90:00  End of the game.");
}

}  // namespace
}  // namespace kelvo
