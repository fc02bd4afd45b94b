/*
 * Checks the statistics helpers on a GameModel that the fixture resets before each test: team
 * totals, the two roster sorts, number formatting, goals-against average, period tables and the
 * 80-column box score. Players are placed in roster slots with setPlayer. Box-score lines are
 * compared against text built with half and joined: the visitor fills columns 0 to 39 and the home
 * team fills columns 40 to 79. buildBoxScore also sorts the rosters and sums totals in the model,
 * and one test checks that state afterwards.
 */
#include "stats/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "page_model.h"

namespace kelvo {
namespace {

using pagetest::setPlayer;

void setGoalie(StatLine& line, int saves, int ga, int minutes, int seconds) {
    line[kGoalieSaves] = saves;
    line[kGoalieGa] = ga;
    line[kGoalieMinutes] = minutes;
    line[kGoalieSeconds] = seconds;
}

// Pads text to 40 columns and leaves longer text as it is, so a mistake in a half's width shows as
// a mismatch.
std::string half(const std::string& text) {
    return text + std::string(text.size() < 40 ? 40 - text.size() : 0, ' ');
}

std::string joined(const std::string& visitor, const std::string& home) {
    return half(visitor) + half(home);
}

class StatisticsTest : public ::testing::Test {
protected:
    // After reset every slot is free with uni "  ", as the empty-table sort test shows.
    void SetUp() override { model.reset(); }
    GameModel model;
};

// The preset 99 goals and "TM" uni are overwritten, so totals are rebuilt from zero. Goals are 2 +
// 1 = 3, and time is 45:40 + 44:50 = 89 minutes and 90 seconds, with no carry. gp stays 0 although
// a player has 1.
TEST_F(StatisticsTest, TeamTotalsAreThePlayersSumsWithoutCarry) {
    model.totals[kHome][kShotsG] = 99;
    model.totals[kHome].uni = "TM";
    StatLine& a = setPlayer(model, kHome, 0, "1", "Al Ray");
    StatLine& b = setPlayer(model, kHome, 7, "2", "Bo Dee");
    a.gp = 1;
    a[kShotsG] = 2;
    b[kShotsG] = 1;
    a[kGoalieMinutes] = 45;
    a[kGoalieSeconds] = 40;
    b[kGoalieMinutes] = 44;
    b[kGoalieSeconds] = 50;
    model.players[kHome][49][kMiscDsave] = 3;  // a free slot counts too

    computeTeamTotals(model);

    const StatLine& totals = model.totals[kHome];
    EXPECT_EQ(totals.name.view(), "Totals.........");
    EXPECT_EQ(totals.uni.view(), "");
    EXPECT_EQ(totals.gp, 0);
    EXPECT_EQ(totals[kShotsG], 3);
    EXPECT_EQ(totals[kGoalieMinutes], 89);
    EXPECT_EQ(totals[kGoalieSeconds], 90);
    EXPECT_EQ(totals[kMiscDsave], 3);
    EXPECT_EQ(model.totals[kVisitor][kShotsG], 0);
}

// Numbered uniforms come first in numeric order, with "x" falling between -3 and 2. The team row
// TM follows them, and every free slot moves to the end, including the one freed at slot 6.
TEST_F(StatisticsTest, UniformOrderPutsNumbersThenTeamThenFreeSlots) {
    const char* unis[] = {"TM", "10", "2", "  ", "-3", "x", "9"};
    for (int i = 0; i < 7; ++i) setPlayer(model, kVisitor, i, unis[i], unis[i]);
    model.players[kVisitor][6].uni = "  ";  // a freed slot between players
    model.players[kVisitor][6].name = "";

    sortPlayersByUniform(model);

    const char* expected[] = {"-3", "x", "2", "10", "TM", "  "};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(model.players[kVisitor][i].uni.view(), expected[i]) << i;
    for (int i = 5; i < kRosterSlots; ++i) EXPECT_EQ(model.players[kVisitor][i].uni.view(), "  ");
}

// Skater stays first, the free slots follow him, and the goalies take the last slots in rising
// order, so goalie order 2 ends in the last slot.
TEST_F(StatisticsTest, GoalieOrderPutsNonGoaliesFirstThenOrderOfChanges) {
    setPlayer(model, kHome, 0, "1", "First")[kGoalieOrder] = 2;
    setPlayer(model, kHome, 1, "5", "Skater");
    setPlayer(model, kHome, 2, "30", "Second")[kGoalieOrder] = 1;

    sortPlayersByGoalieOrder(model);

    EXPECT_EQ(model.players[kHome][0].name.view(), "Skater");
    EXPECT_EQ(model.players[kHome][48].name.view(), "Second");
    EXPECT_EQ(model.players[kHome][49].name.view(), "First");
}

TEST_F(StatisticsTest, SortingFreeTablesLeavesFreeSlots) {
    sortPlayersByUniform(model);
    for (const StatLine& line : model.players[kHome]) EXPECT_EQ(line.uni.view(), "  ");
}

// The zero before the point becomes a space, so 0 gives " .000" and -0.25 gives " -.250". Values
// of 1 or more keep every digit, and 0.6977 rounds to .698.
TEST(FormatRateTest, BlanksTheLeadingZero) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, " .000"},    {1.0f, "1.000"},     {-0.25f, " -.250"}, {-0.5f, " -.500"},
        {0.6977f, " .698"}, {2.0f / 3, " .667"}, {12.5f, "12.500"},  {-1.5f, "-1.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatRate(c.value), c.text) << c.value;
}

// A zero denominator gives 0 instead of dividing. 107 seconds carry one minute: 806 + 1 = 807
// minutes and 107 - 60 = 47 seconds. Points count goals twice: 2 * 2 + 1 = 5.
TEST(NumberHelpersTest, RatiosMinutesAndPoints) {
    EXPECT_FLOAT_EQ(ratio(2, 5), 0.4f);
    EXPECT_EQ(ratio(3, 0), 0.0f);
    StatLine line;
    line[kGoalieMinutes] = 806;
    line[kGoalieSeconds] = 107;
    EXPECT_EQ(goalieMinutes(line), 807);
    EXPECT_EQ(goalieSeconds(line), 47);
    line[kShotsG] = 2;
    line[kShotsA] = 1;
    EXPECT_EQ(points(line), 5);
}

// Seconds played are 1074 * 60 + 43 = 64483. Goals against are scaled to 5400 seconds, which is 90
// minutes, and the exact float equality fixes the order of the single-precision steps.
TEST_F(StatisticsTest, GoalsAgainstAverageInSinglePrecision) {
    StatLine line;
    line[kGoalieGa] = 25;
    line[kGoalieMinutes] = 1074;
    line[kGoalieSeconds] = 43;
    const float gaa = goalsAgainstAverage(model, line);
    EXPECT_EQ(gaa, 5400.0f * 25.0f / 64483.0f);
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(gaa));
    EXPECT_STREQ(text, "2.0936");

    StatLine idle;
    idle[kGoalieGa] = 4;
    // No time played gives 0 rather than a division by zero.
    EXPECT_EQ(goalsAgainstAverage(model, idle), 0.0f);

    // The seconds played are a float too: a count past the integer range stays positive.
    StatLine endless;
    endless[kGoalieGa] = 1;
    // 50000000 * 60 + 30 = 3000000030, which is past the 32-bit int limit, and as a float it
    // rounds to 3.0e9.
    endless[kGoalieMinutes] = 50000000;
    endless[kGoalieSeconds] = 30;
    EXPECT_EQ(goalsAgainstAverage(model, endless), 5400.0f / 3.0e9f);
}

TEST(DisplayNameTest, NameOrUniformWhenBlank) {
    StatLine line;
    line.uni = "9";
    line.name = "Al Ray";
    EXPECT_EQ(displayName(line), "Al Ray");
    // A name of spaces only counts as blank, so the uniform stands in.
    line.name = "   ";
    EXPECT_EQ(displayName(line), "9");
}

// Element 0 of each period array is the Tot column, and elements 1 onward are the periods, so home
// shots show 9, 8 and 4 with 21 as the total. Period columns run up to statusPeriod with at most
// six of them, so period 9 looks like period 6 and period 0 shows Tot alone. Team ids are cut or
// right-aligned to 4 characters. The table is appended after "kept" and ends with a blank line.
TEST_F(StatisticsTest, PeriodTables) {
    model.team[kVisitor].id = "RIVERTON";
    model.team[kHome].id = "AB";
    model.periods[kVisitor].goals = {3, 1, 2, 0, 0, 0, 0};
    model.periods[kHome].shots = {21, 9, 8, 4, 0, 0, 0};
    struct Case {
        int period;
        PeriodTableKind kind;
        const char* header;
        const char* visitor;
        const char* home;
    } cases[] = {
        {1, PeriodTableKind::Goals, "Goals  1  Tot", "RIVE   1 -  3", "  AB   0 -  0"},
        {2, PeriodTableKind::Goals, "Goals  1  2  Tot", "RIVE   1  2 -  3", "  AB   0  0 -  0"},
        {3, PeriodTableKind::Shots, "Shots  1  2 OT  Tot", "RIVE   0  0  0 -  0",
         "  AB   9  8  4 - 21"},
        {6, PeriodTableKind::Shots, "Shots  1  2 OT O2 O3 O4  Tot", "RIVE   0  0  0  0  0  0 -  0",
         "  AB   9  8  4  0  0  0 - 21"},
        {9, PeriodTableKind::Shots, "Shots  1  2 OT O2 O3 O4  Tot", "RIVE   0  0  0  0  0  0 -  0",
         "  AB   9  8  4  0  0  0 - 21"},
        {0, PeriodTableKind::Goals, "Goals  Tot", "RIVE  -  3", "  AB  -  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        model.statusPeriod = c.period;
        TextLines lines{"kept"};
        buildPeriodTable(model, lines, c.kind);
        EXPECT_EQ(lines, (TextLines{"kept", c.header, c.visitor, c.home, ""}));
    }
}

TEST(PeriodLabelTest, ShortLabels) {
    const char* labels[] = {"", "1", "2", "OT", "O2", "O3", "O4", ""};
    for (int p = 0; p <= 7; ++p) EXPECT_EQ(periodLabel(p), labels[p]) << p;
}

// One game at period 2 that reaches every section. Kim has field figures and a yellow card. Al is
// the visitor's full-time goalie, and TM has no figures. At home, an unnamed player has shots, and
// Bo Dee and Cy Fox split the goal, with only Cy Fox having gp.
class BoxScoreTest : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        model.statusPeriod = 2;
        model.team[kVisitor].name = "Riverton Otters";
        model.team[kVisitor].id = "RIV";
        model.team[kHome].name = "Lakeside Herons Football";
        model.team[kHome].id = "LAKESIDE";
        model.periods[kVisitor].goals = {2, 1, 1, 0, 0, 0, 0};
        model.periods[kVisitor].shots = {6, 4, 2, 0, 0, 0, 0};
        model.periods[kVisitor].fouls[0] = 10;
        model.periods[kVisitor].corners[0] = 3;
        model.periods[kVisitor].offsides[0] = 2;
        model.periods[kHome].goals = {1, 0, 1, 0, 0, 0, 0};
        model.periods[kHome].shots = {5, 2, 3, 0, 0, 0, 0};
        model.periods[kHome].fouls[0] = 12;
        model.periods[kHome].corners[0] = 7;
        model.periods[kHome].offsides[0] = 1;

        StatLine& kim = setPlayer(model, kVisitor, 0, "7", "Kim Ode");
        kim.gp = 1;
        kim[kShotsSh] = 3;
        kim[kShotsG] = 1;
        kim[kShotsSog] = 2;
        kim[kPenaltyYellow] = 1;
        StatLine& al = setPlayer(model, kVisitor, 1, "1", "Al Ray");
        al.gp = 1;
        setGoalie(al, 4, 2, 90, 0);
        setPlayer(model, kVisitor, 2, "TM", "Team");

        StatLine& unnamed = setPlayer(model, kHome, 0, "12", "");
        unnamed.gp = 1;
        unnamed[kShotsSh] = 2;
        unnamed[kShotsSog] = 1;
        setGoalie(setPlayer(model, kHome, 1, "00", "Bo Dee"), 5, 1, 45, 0);
        StatLine& cy = setPlayer(model, kHome, 2, "3", "Cy Fox");
        cy.gp = 1;
        setGoalie(cy, 2, 0, 45, 0);
    }
};

// Traced: SOG beside goals sums players' kShotsSog (Kim 2, home 1), and Foul, Corn and Offs come
// from element 0. Bo Dee has goalie figures only, so he appears among goalies but not players, and
// TM appears in neither. The unnamed player shows his uniform 12 as the name.
TEST_F(BoxScoreTest, WholePage) {
    TextLines lines;
    buildBoxScore(model, lines);
    const TextLines expected = {
        joined("Goals  1  2  Tot   SOG", "Shots  1  2  Tot   Foul Corn Offs"),
        joined(" RIV   1  1 -  2     2", " RIV   4  2 -  6     10    3    2"),
        joined("LAKE   0  1 -  1     1", "LAKE   2  3 -  5     12    7    1"),
        "",
        joined("Riverton Otters      Sv GA    Min", "Lakeside Herons Foot Sv GA    Min"),
        joined(" 1 Al Ray...........  4  2  90:00", "00 Bo Dee...........  5  1  45:00"),
        joined("", " 3 Cy Fox...........  2  0  45:00"),
        "",
        joined("Riverton Otters      Sh G A SOG YC-RC", "Lakeside Herons Foot Sh G A SOG YC-RC"),
        joined(" 1 Al Ray...........  0 0 0   0  0-0 ", " 3 Cy Fox...........  0 0 0   0  0-0 "),
        joined(" 7 Kim Ode..........  3 1 0   2  1-0 ", "12 12...............  2 0 0   1  0-0 "),
    };
    EXPECT_EQ(lines, expected);
}

// Both halves share the same column offsets, and every non-blank line is exactly 80 characters.
TEST_F(BoxScoreTest, HeaderColumnsStandAtFixedPositions) {
    TextLines lines;
    buildBoxScore(model, lines);
    const std::string& goalies = lines[4];
    const std::string& players = lines[8];
    for (std::size_t offset : {0u, 40u}) {
        EXPECT_EQ(goalies.substr(offset + 21, 2), "Sv");
        EXPECT_EQ(goalies.substr(offset + 24, 2), "GA");
        EXPECT_EQ(goalies.substr(offset + 30, 3), "Min");
        EXPECT_EQ(players.substr(offset + 21, 2), "Sh");
        EXPECT_EQ(players.substr(offset + 24, 1), "G");
        EXPECT_EQ(players.substr(offset + 26, 1), "A");
        EXPECT_EQ(players.substr(offset + 28, 3), "SOG");
        EXPECT_EQ(players.substr(offset + 32, 5), "YC-RC");
    }
    for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line.size() == 80) << line;
}

// The rosters end in uniform order, with "00" before "3". A TM slot now exists at home, and the
// home totals hold saves 5 + 2 = 7.
TEST_F(BoxScoreTest, LeavesRostersSortedAndTotalsSummed) {
    TextLines lines;
    buildBoxScore(model, lines);
    EXPECT_EQ(model.players[kVisitor][0].name.view(), "Al Ray");
    EXPECT_EQ(model.players[kHome][0].name.view(), "Bo Dee");
    EXPECT_EQ(model.players[kHome][3].uni.view(), "TM");  // claimed for the goalie section
    EXPECT_EQ(model.totals[kHome].name.view(), "Totals.........");
    EXPECT_EQ(model.totals[kHome][kGoalieSaves], 7);
}

// With no goalie figures, the goalie section shows just the team row, without dots or figure
// columns. The home side's claimed TM slot shows a blank name, and no player rows follow the
// player header.
TEST_F(StatisticsTest, TeamWithoutFiguresShowsItsTeamRowOnly) {
    model.team[kVisitor].name = "V";
    model.team[kHome].name = "H";
    setPlayer(model, kVisitor, 0, "TM", "Riverton");
    TextLines lines;
    buildBoxScore(model, lines);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], joined("TM Riverton", "TM " + std::string(20, ' ')));
    EXPECT_EQ(lines[7], joined("V                    Sh G A SOG YC-RC",
                               "H                    Sh G A SOG YC-RC"));
}

// The team row's goalie figures are printed as EMPTY NET after the real goalie. 52 seconds print
// as 0:52, and the unnamed goalie shows uniform 1.
TEST_F(StatisticsTest, TeamLineWithGoalieFiguresIsTheEmptyNet) {
    setGoalie(setPlayer(model, kVisitor, 0, "TM", "Team"), 0, 1, 0, 52);
    setGoalie(setPlayer(model, kVisitor, 1, "1", ""), 3, 0, 89, 8);
    TextLines lines;
    buildBoxScore(model, lines);
    EXPECT_EQ(lines[5].substr(0, 40), half(" 1 1................  3  0  89:08"));
    EXPECT_EQ(lines[6].substr(0, 40), half("TM EMPTY NET........  0  1   0:52"));
}

TEST_F(StatisticsTest, OnlyTwoGoaliesInUniformOrder) {
    setGoalie(setPlayer(model, kHome, 0, "30", "Third"), 1, 0, 10, 0);
    setGoalie(setPlayer(model, kHome, 1, "1", "First"), 1, 0, 40, 0);
    setGoalie(setPlayer(model, kHome, 2, "13", "Second"), 1, 0, 40, 0);
    TextLines lines;
    buildBoxScore(model, lines);
    EXPECT_EQ(lines[5].substr(40, 20), " 1 First............");
    EXPECT_EQ(lines[6].substr(40, 20), "13 Second...........");
    EXPECT_EQ(lines[7], "");
}

// Uniforms 1 to 45 are sorted ascending, and only the first 40 get lines, so 41 to 45 are cut.
TEST_F(StatisticsTest, AtMostFortyPlayersPerTeam) {
    for (int i = 0; i < 45; ++i) {
        const std::string uni = std::to_string(45 - i);
        setPlayer(model, kVisitor, i, uni.c_str(), ("P" + uni).c_str()).gp = 1;
    }
    TextLines lines;
    buildBoxScore(model, lines);
    ASSERT_EQ(lines.size(), 8u + 40u);
    EXPECT_EQ(lines[8].substr(0, 20), " 1 P1...............");
    EXPECT_EQ(lines.back().substr(0, 20), "40 P40..............");
}

// A red card alone or gp alone puts a player on the list. Benched has neither, and Keeper's goalie
// figures alone do not count, so only 2 player rows follow the 8 fixed lines.
TEST_F(StatisticsTest, PlayersListedByFiguresOrGamesPlayed) {
    setPlayer(model, kHome, 0, "4", "Carded")[kPenaltyRed] = 1;
    setPlayer(model, kHome, 1, "5", "Played").gp = 1;
    setPlayer(model, kHome, 2, "6", "Benched");
    setGoalie(setPlayer(model, kHome, 3, "1", "Keeper"), 2, 0, 90, 0);
    TextLines lines;
    buildBoxScore(model, lines);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8].substr(40), half(" 4 Carded...........  0 0 0   0  0-1 "));
    EXPECT_EQ(lines[9].substr(40), half(" 5 Played...........  0 0 0   0  0-0 "));
}

TEST_F(StatisticsTest, LongTeamNamesAreCutToTwenty) {
    model.team[kVisitor].name = "Abcdefghijklmnopqrstuvwxyz";
    TextLines lines;
    buildBoxScore(model, lines);
    // The name is cut to 20 characters, so the Sv column still starts at position 21.
    EXPECT_EQ(lines[4].substr(0, 33), "Abcdefghijklmnopqrst Sv GA    Min");
}

}  // namespace
}  // namespace kelvo
