/*
 * Checks how gameState turns a loaded game into a phase, a status text, a period name and a fans'
 * minute, and how fansMinute turns a period and clock into that minute. load writes a game's XML
 * into a temporary directory, reads it through GameReader into a fresh GameModel, and computes the
 * state only when the load succeeds. Each situation is a GameXml built by hand and run through one
 * table. SCOPED_TRACE names the case that fails.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/game_reader.h"
#include "game_xml.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::periodXml;

// The state of the game as a complete load reads it; none when the file is incomplete.
std::optional<GameState> load(const GameXml& game) {
    // Each call gets its own directory, which holds both the reader's work copy path and the game
    // file written for it.
    const test::TempDir dir;
    GameModel model;
    GameReader reader(model, dir.file("work.xml"));
    // A false load yields no state at all, so a truncated file can never pass for a game that
    // simply has not started.
    if (!reader.loadGame(dir.write("game.xml", game.text()))) return std::nullopt;
    return gameState(model);
}

// Gives a first half from 00:00 to 45:00 and a second half ending at the given clock, so "93:00"
// means three minutes of stoppage time.
std::string twoHalves(const char* secondHalfEnd) {
    return periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
           periodXml(2, {{"45:00", "START"}, {secondHalfEnd, "END-PRD"}});
}

TEST(GameStateTest, PhaseAndStatusOfEachSituation) {
    struct Case {
        const char* name;
        GameXml game;
        GamePhase phase;
        const char* status;
        const char* periodName;
    };
    // Clocks run on across the whole game, so the fourth quarter ends at 60:00 (4 × 15). With no
    // complete flag, Final has to follow from the 0-6 lead once the last scheduled period is over.
    GameXml quarters;  // a four-quarter game ending 0-6 without complete="Y"
    quarters.prds = 4;
    quarters.minutes = 15;
    quarters.status = R"(period="4" clock="60:00")";
    quarters.homeScore = 6;
    for (int q = 1; q <= 4; ++q)
        quarters.plays += periodXml(q, {{"00:00", "START"}, {"15:00", "END-PRD"}});
    // Period 3 lies past the two regulation halves, so its name is "OT", and the lead after the
    // goal makes the game Final.
    GameXml goldenGoal;  // won 3-2 in the first overtime
    goldenGoal.status = R"(period="3" clock="91:54")";
    goldenGoal.visitorScore = 2;
    goldenGoal.homeScore = 3;
    goldenGoal.plays = twoHalves("90:00") +
                       periodXml(3, {{"90:00", "START"}, {"91:54", "GOAL"}, {"91:54", "END-PRD"}});
    GameXml level;  // level at the end of regulation: extra time may follow
    level.status = R"(period="2" clock="93:00")";
    level.visitorScore = level.homeScore = 1;
    level.plays = twoHalves("93:00");
    // A copy of quarters with the visitor also on 6 is level at 6-6, so it stays at "End of 4th"
    // rather than Final.
    GameXml levelQuarters = quarters;
    levelQuarters.visitorScore = 6;
    // The complete flag alone makes this game Final, even though the plays show only a first-half
    // start. The period name "2nd" comes from the status.
    GameXml complete;
    complete.status = R"(period="2" clock="80:00" complete="Y")";
    complete.plays = periodXml(1, {{"00:00", "START"}});
    // A default GameXml has no plays: NotStarted, period "1st", and an empty minute.
    GameXml noPlays;
    GameXml inProgress;
    inProgress.status = R"(period="2" clock="67:12")";
    inProgress.homeScore = 1;
    inProgress.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                       periodXml(2, {{"45:00", "START"}, {"67:12", "SHOT"}});
    GameXml halfTime;  // ahead at half time is not a win
    halfTime.status = R"(period="1" clock="45:00")";
    halfTime.homeScore = 1;
    halfTime.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}});

    const Case cases[] = {
        {"four quarters 0-6", quarters, GamePhase::Final, "Final", "4th"},
        {"golden goal", goldenGoal, GamePhase::Final, "Final", "OT"},
        {"level after regulation", level, GamePhase::EndOfPeriod, "End of 2nd", "2nd"},
        {"level after four quarters", levelQuarters, GamePhase::EndOfPeriod, "End of 4th", "4th"},
        {"complete", complete, GamePhase::Final, "Final", "2nd"},
        {"no plays", noPlays, GamePhase::NotStarted, "Not started", "1st"},
        {"in progress", inProgress, GamePhase::InProgress, "In progress", "2nd"},
        {"half time", halfTime, GamePhase::EndOfPeriod, "End of 1st", "1st"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GameState> state = load(c.game);
        // The checks below dereference the state, so a failed load ends the case here.
        ASSERT_TRUE(state);
        EXPECT_EQ(state->phase, c.phase);
        EXPECT_EQ(state->status(), c.status);
        EXPECT_EQ(state->periodName, c.periodName);
    }
    // 67:12 is in the 68th minute. In period 3, 91:54 counts straight on to 92' with no stoppage
    // form.
    EXPECT_EQ(load(inProgress)->minute, "68'");
    EXPECT_EQ(load(goldenGoal)->minute, "92'");
    EXPECT_EQ(load(noPlays)->minute, "");
}

// Within a period the minute is the whole minutes plus one, capped at the period's scheduled end:
// 33:10 gives 34', and 44:59 and 45:00 both give 45'. Past the end, time over is rounded up after
// a plus: 46:30 is 1:30 over, so 45+2'. Period 2 starts at 46'. A period past regulation counts
// straight on, so 95:00 gives 96'. An empty or unreadable clock gives "".
TEST(GameStateTest, MinuteAsFansReadIt) {
    struct Case {
        int prds;
        int minutes;
        int period;
        const char* clock;
        const char* minute;
    };
    const Case cases[] = {
        {2, 45, 1, "00:00", "1'"},    {2, 45, 1, "33:10", "34'"},   {2, 45, 1, "44:59", "45'"},
        {2, 45, 1, "45:00", "45'"},   {2, 45, 1, "45:01", "45+1'"}, {2, 45, 1, "46:30", "45+2'"},
        {2, 45, 2, "45:00", "46'"},   {2, 45, 2, "90:00", "90'"},   {2, 45, 2, "91:54", "90+2'"},
        {2, 45, 2, "92:10", "90+3'"}, {2, 45, 3, "95:00", "96'"},   {4, 15, 1, "16:10", "15+2'"},
        {4, 15, 4, "59:59", "60'"},   {2, 45, 1, "", ""},           {2, 45, 1, "x:10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " in " + std::to_string(c.period));
        // Only the scheduled number of periods and their length are set, which is all fansMinute
        // needs from the model here.
        GameModel model;
        model.filePrds = c.prds;
        model.fileMinutes = c.minutes;
        EXPECT_EQ(fansMinute(model, c.period, std::string_view(c.clock)), c.minute);
    }
}

}  // namespace
}  // namespace kelvo
