/*
 * Tests GameModel's defaults, its reset, its `$RULES` file and its roster lookups. The fixture
 * makes a fresh temp folder and switches into it before the model is built, so any `$RULES` file
 * is looked for there. reset() fills padded team names and ids and blank roster slots. It clears
 * the game's data but leaves totals, show flags and play lines, which only clearPlays() removes. A
 * `$RULES` file, read as little-endian 32-bit words, sets the period count and minutes, and those
 * outlive the file. Players are found or claimed by uniform, and found by exact name.
 */
#include "game/game_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/text_utils.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

// Packs each value as four bytes, low byte first, the layout the `$RULES` table is read in; for
// example {3, 35} gives 03 00 00 00 23 00 00 00.
std::string littleEndian(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF);
    return bytes;
}

// Members build in declaration order: the folder exists before the change into it, and the model
// is built after the change.
class GameModelTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScopedChdir here{dir.path()};
    GameModel model;
};

// A model that was only constructed has empty names but already holds 2 periods of 45 minutes;
// reset() pads names to 20 characters and ids to 8.
TEST_F(GameModelTest, StartsEmptyAndResetsToDefaults) {
    EXPECT_EQ(model.teamName(kVisitor), "");
    EXPECT_EQ(model.periodCount, 2);
    EXPECT_EQ(model.periodMinutes, 45);
    model.reset();
    EXPECT_EQ(model.teamName(kVisitor), "Visitor             ");
    EXPECT_EQ(model.teamName(kHome), "Home                ");
    EXPECT_EQ(model.teamId(kVisitor), "VIS     ");
    EXPECT_EQ(model.teamId(kHome), "HOME    ");
    EXPECT_EQ(model.team[kVisitor].vh, 'V');
    EXPECT_EQ(model.team[kHome].vh, 'H');
    EXPECT_EQ(model.statusPeriod, 1);
    EXPECT_EQ(model.rulesPrds(), 2);
    EXPECT_EQ(model.rulesMinutes(), 45);
    // Every roster slot, down to the last, gets a name of 20 blanks and a uniform of two blanks,
    // and those blanks mark the slot as unused.
    EXPECT_EQ(model.players[kHome][49].name, "                    ");
    EXPECT_EQ(model.players[kHome][49].uni, "  ");
}

// Each field below is set so the second reset() can show which data it clears and which it keeps.
TEST_F(GameModelTest, ResetClearsTheGameButKeepsTotalsShowAndPlays) {
    model.reset();
    model.venue.attend = 900;
    model.note[0] = "note";
    model.official[0] = "Kim";
    model.team[kHome].record = "1-0";
    model.periods[kHome].goals[1] = 2;
    model.players[kHome][0].name = "Ann Lee";
    model.players[kHome][0][kShotsG] = 1;
    model.players[kHome][0].gs = 1;
    model.scores.add()->prd = 1;
    model.totals[kHome][kShotsG] = 4;
    model.showFouls = 1;
    model.showFhk = 1;
    model.playLines.addText("Kickoff");
    model.periodPlays[1].push_back(PlayEntry{'p', 0, false, 0});

    model.reset();
    EXPECT_EQ(model.venue.attend, 0);
    EXPECT_TRUE(model.note[0].empty());
    EXPECT_TRUE(model.official[0].empty());
    EXPECT_TRUE(model.team[kHome].record.empty());
    EXPECT_EQ(model.periods[kHome].goals[1], 0);
    EXPECT_EQ(model.players[kHome][0].name, "                    ");
    EXPECT_EQ(model.players[kHome][0][kShotsG], 0);
    EXPECT_EQ(model.players[kHome][0].gs, 0);
    EXPECT_EQ(model.scores.count(), 0);
    EXPECT_EQ(model.totals[kHome][kShotsG], 4);
    EXPECT_EQ(model.showFouls, 1);
    EXPECT_EQ(model.showFhk, 1);
    EXPECT_EQ(model.playLines.count(), 1u);
    EXPECT_EQ(model.periodPlays[1].size(), 1u);

    // Play lines and period lists outlive reset(), so clearing them takes this separate call.
    model.clearPlays();
    EXPECT_EQ(model.playLines.count(), 0u);
    EXPECT_TRUE(model.periodPlays[1].empty());
}

TEST_F(GameModelTest, RulesFileSetsThePeriodsForThisAndLaterLoads) {
    // Seventeen words: word 0 is the period count, word 1 the minutes and word 16 a marker, which
    // shows that the table is indexed by word and not by byte.
    dir.write("$RULES", littleEndian({3, 35, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77}));
    model.reset();
    EXPECT_EQ(model.rulesPrds(), 3);
    EXPECT_EQ(model.rulesMinutes(), 35);
    EXPECT_EQ(model.rules[16], 77);
    // With the file gone, the next reset() zeroes the table but keeps the periods and minutes from
    // the earlier file.
    std::filesystem::remove(dir.file("$RULES"));
    model.reset();
    EXPECT_EQ(model.rulesPrds(), 3);
    EXPECT_EQ(model.periodMinutes, 35);
    EXPECT_EQ(model.rules[16], 0);
}

TEST_F(GameModelTest, ShortRulesFileFillsOnlyItsBytes) {
    // One whole word (4) plus a single byte: the byte fills only the low byte of the minutes word,
    // so the minutes read as 1.
    dir.write("$RULES", littleEndian({4}) + std::string(1, '\x01'));
    model.reset();
    EXPECT_EQ(model.rulesPrds(), 4);
    EXPECT_EQ(model.rulesMinutes(), 1);
}

TEST_F(GameModelTest, RulesFolderIsNoRulesFile) {
    // A folder with the rules file's name is not read, so the built-in 2 periods of 45 minutes
    // remain.
    std::filesystem::create_directory(dir.file("$RULES"));
    model.reset();
    EXPECT_EQ(model.rulesPrds(), 2);
    EXPECT_EQ(model.rulesMinutes(), 45);
}

TEST_F(GameModelTest, FindOrClaimPlayerByUniform) {
    model.reset();
    auto& roster = model.players[kVisitor];
    roster[0].uni = "9";
    roster[0].name = "Ann Lee";
    roster[1].uni = "12";
    // Slots 0 and 1 have uniforms and slot 2 is the first blank one, so "7" claims slot 2 and gets
    // no name.
    StatLine* seven = model.findOrClaimPlayerByUni(kVisitor, "7");
    ASSERT_EQ(seven, &roster[2]);
    EXPECT_EQ(seven->uni, "7");
    EXPECT_TRUE(isBlank(seven->name.view()));
    EXPECT_EQ(model.findOrClaimPlayerByUni(kVisitor, "7"), seven);
    // Only two uniform characters are compared, so "123" matches the "12" in slot 1.
    EXPECT_EQ(model.findOrClaimPlayerByUni(kVisitor, "123"), &roster[1]);
    EXPECT_EQ(model.findOrClaimPlayerByUni(kVisitor, "9"), &roster[0]);

    for (int slot = 3; slot < kRosterSlots; ++slot) roster[slot].uni = std::to_string(slot + 20);
    // A blank uniform is preferred for a claim; only when none is left is a "TM" slot taken over.
    EXPECT_EQ(model.findOrClaimPlayerByUni(kVisitor, "5"), nullptr);  // full, with no "TM"
    roster[49].uni = "TM";
    EXPECT_EQ(model.findOrClaimPlayerByUni(kVisitor, "5"), &roster[49]);
}

TEST_F(GameModelTest, NameLookups) {
    model.reset();
    auto& roster = model.players[kHome];
    roster[0].uni = "4";  // a claimed goalie slot: uniform, no name
    roster[1].uni = "9";
    roster[1].name = "Ann Lee";
    EXPECT_EQ(model.findPlayerByName(kHome, "Ann Lee"), &roster[1]);
    // Names must match exactly, case and trailing blanks included. A blank query finds nothing
    // even though slot 0's name is blank.
    EXPECT_EQ(model.findPlayerByName(kHome, "ann lee"), nullptr);
    EXPECT_EQ(model.findPlayerByName(kHome, "Ann Lee "), nullptr);
    EXPECT_EQ(model.findPlayerByName(kHome, ""), nullptr);
    EXPECT_EQ(model.findPlayerByName(kHome, "   "), nullptr);
    // Unlike findPlayerByName, uniByName ignores trailing blanks in the query; it returns an empty
    // uniform when the name is blank or belongs to the other team.
    EXPECT_EQ(model.uniByName(kHome, "Ann Lee   "), "9");
    EXPECT_EQ(model.uniByName(kHome, ""), "");
    EXPECT_EQ(model.uniByName(kVisitor, "Ann Lee"), "");
}

}  // namespace
}  // namespace kelvo
