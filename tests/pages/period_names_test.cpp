/*
 * Checks that period names follow the game's number of regulation periods. The fixture loads a
 * four-quarter game file into a GameModel through GameReader, using a per-process work copy in the
 * temp directory that TearDown removes. The fixture tests then check the viewer texts, the period
 * buttons and the player window. The plain tests call periodName, periodLabel, periodButtonCaption
 * and regulationPeriods directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_reader.h"
#include "pages/player_texts.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

bool contains(const TextLines& lines, const std::string& line) {
    return std::ranges::find(lines, line) != lines.end();
}

// A field-hockey game of four quarters: its later periods are quarters, not overtimes.
class FourQuarters : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name gives each test process its own work copy path.
        workCopy_ = std::filesystem::temp_directory_path() /
                    ("kelvo-quarters-" + std::to_string(getpid()) + ".xml");
        GameReader reader(*model_, workCopy_.string());
        ASSERT_TRUE(reader.loadGame(std::string(KELVO_TEST_DATA) + "/four_quarters.xml"));
    }
    void TearDown() override { std::filesystem::remove(workCopy_); }

    std::filesystem::path workCopy_;
    std::unique_ptr<GameModel> model_ = std::make_unique<GameModel>();
};

TEST_F(FourQuarters, EveryPageNamesTheQuarters) {
    // The last argument selects the period that is shown, which is why the plays heading reads "
    // 3rd Period ".
    const ViewerTexts texts = composeViewerTexts(*model_, "four_quarters.xml", 3);
    EXPECT_EQ(texts.team.goalsHeading, " Score by Period      1st  2nd  3rd  4th  - Total");
    EXPECT_EQ(texts.team.cornersHeading, " Corners by Period    1st  2nd  3rd  4th  - Total");
    EXPECT_EQ(texts.summary.lines.at(0).substr(0, 22), "Goals  1  2  3  4  Tot");
    EXPECT_EQ(texts.plays.playsHeading, " 3rd Period ");
    EXPECT_TRUE(
        contains(texts.scoring.scoring, "H 3. 3rd 34:55 EAS-Ann Lee (from Isla Frey; Tova Reyes)"));
    EXPECT_TRUE(contains(texts.scoring.scoring, "H 6. 4th 57:45 EAS-Ann Lee"));
    EXPECT_TRUE(contains(texts.scoring.cautions, "3rd 38:20 GC NWK-Marsh, Lin"));

    // Seven captions are always given. With four regulation quarters, the three after them are the
    // overtimes OT, OT2 and OT3.
    const PlaysPageTexts buttons = composePeriodButtons(*model_, 4);
    EXPECT_EQ(buttons.playsHeading, " 4th Period ");
    const std::array<std::string, 7> captions = {"1st", "2nd", "3rd", "4th", "OT", "OT2", "OT3"};
    EXPECT_EQ(buttons.periodButtonCaptions, captions);
}

TEST_F(FourQuarters, PlayerWindowNamesTheQuarters) {
    composeViewerTexts(*model_, "four_quarters.xml", 1);
    SeasonReader season;
    CareerReader career;
    PlayerWindowState state;
    const PlayerLookup lookup = composePlayer(*model_, season, career, state, kHome, "9");
    ASSERT_TRUE(lookup.shown);
    const TextLines& plays = lookup.texts.plays;
    for (const char* heading : {"1st period", "2nd period", "3rd period", "4th period"})
        EXPECT_TRUE(contains(plays, heading)) << heading;
    // No play heading falls back to an overtime name in a four-quarter game.
    EXPECT_FALSE(contains(plays, "OT period"));
}

// Names and box labels by the game's regulation periods; two halves keep the names they had.
TEST(PeriodNames, FollowTheRegulationPeriods) {
    struct Case {
        int regulation;
        int period;
        const char* name;
        const char* label;
    };
    // For example, with 2 regulation periods, period 4 is the second overtime, "OT2" with box
    // label "O2". With 4 regulation periods, the same period 4 is "4th". Period 0, and period 7
    // with 4 regulation periods, give empty names and labels.
    const Case cases[] = {
        {2, 1, "1st", "1"},  {2, 2, "2nd", "2"}, {2, 3, "OT", "OT"}, {2, 4, "OT2", "O2"},
        {2, 6, "OT4", "O4"}, {4, 3, "3rd", "3"}, {4, 4, "4th", "4"}, {4, 5, "OT", "OT"},
        {4, 6, "OT2", "O2"}, {3, 3, "3rd", "3"}, {6, 6, "6th", "6"}, {1, 2, "OT", "OT"},
        {4, 0, "", ""},      {4, 7, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.regulation) + " " + std::to_string(c.period));
        EXPECT_EQ(periodName(c.period, c.regulation), c.name);
        EXPECT_EQ(periodLabel(c.period, c.regulation), c.label);
    }
    // Button captions go further than names: period 7 still gets a caption, "OT3" after four
    // quarters, where periodName gives nothing.
    EXPECT_EQ(periodButtonCaption(7, 2), "OT5");
    EXPECT_EQ(periodButtonCaption(7, 4), "OT3");
}

TEST(PeriodNames, RegulationPeriodsComeFromTheGameFileOnly) {
    GameModel model;
    // filePrds of 1, 4 and 6 are taken as they are, while 0, 7 and -3 all give the two-half
    // default of 2.
    for (const auto& [prds, regulation] :
         {std::pair{0, 2}, {1, 1}, {4, 4}, {6, 6}, {7, 2}, {-3, 2}}) {
        model.filePrds = prds;
        EXPECT_EQ(regulationPeriods(model), regulation) << prds;
    }
}

}  // namespace
}  // namespace kelvo
