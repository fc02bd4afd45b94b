/*
 * Checks boxScoreOf, which gathers a loaded game's figures into a BoxScore for the PDF: status,
 * team lines, per-period shots, player and goalie rows, team statistics, scoring summary,
 * substitutions and officials. Each game is read from an XML file with GameReader, and
 * composeViewerTexts runs on it before the box score is built, so the model holds what the viewer
 * pages leave in it. Separate tests give gameStatus a hand-made GameModel to cover each status
 * wording without a file.
 */
#include "pdf/box_score.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_reader.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

// KELVO_SOURCE_DIR and KELVO_TEST_DATA come from the build. KELVO_TEST_DATA is also placed
// directly next to string literals below, so it must expand to a string literal.
const std::string kSampleGame = std::string(KELVO_SOURCE_DIR) + "/samples/sogame.xml";

// A failed load is only an EXPECT, so the box score is still built from whatever the model then
// holds.
BoxScore boxScoreOfFile(const std::string& path) {
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, {});
    EXPECT_TRUE(reader.loadGame(path));
    // The viewer pages must be composed first, because that pass leaves the players' sums in the
    // model's totals. The box score figures are checked against those sums.
    composeViewerTexts(*model, path, 1);
    return boxScoreOf(*model, GameFacts(*model));
}

BoxScore sampleBoxScore() {
    return boxScoreOfFile(kSampleGame);
}

// Flattens a player into number, name and then each figure, so a whole row can be compared in one
// expectation.
std::vector<std::string> row(const BoxPlayer& player) {
    std::vector<std::string> cells{player.uni, player.name};
    cells.insert(cells.end(), player.figures.begin(), player.figures.end());
    return cells;
}

// The scoring summary names the players as the game's facts do, with the whole descriptions,
// whatever the file's encoding; the clock stays a clock.
TEST(BoxScoreTest, ScoringSummaryFromTheFacts) {
    const BoxScore soccer = boxScoreOfFile(KELVO_TEST_DATA "/golden_goal.xml");
    EXPECT_EQ(soccer.status, "Final (OT)");
    // The size check is fatal, so indexing the entries below stays inside the vector.
    ASSERT_EQ(soccer.scoring.size(), 7u);
    EXPECT_EQ(soccer.scoring[0].scorer, "Owen Marsh");
    EXPECT_EQ(soccer.scoring[0].assists, "Tom Dunn");
    EXPECT_EQ(soccer.scoring[0].clock, "43:12");
    EXPECT_EQ(soccer.scoring[0].description,
              "Owen Marsh scores on a low shot into the middle of goal after a long run down the "
              "left wing from halfway");
    EXPECT_EQ(soccer.scoring[1].scorer, "Jonas M\xc3\xbcller");
    const BoxScore hockey = boxScoreOfFile(KELVO_TEST_DATA "/quarters_caps.xml");
    ASSERT_EQ(hockey.scoring.size(), 4u);
    EXPECT_EQ(hockey.scoring[2].scorer, "Cara O\xe2\x80\x99Hara");
    EXPECT_EQ(hockey.scoring[2].assists, "Nora Pelling");
    EXPECT_TRUE(hockey.scoring[0].description.ends_with("past the diving keeper"));
    ASSERT_EQ(hockey.notes.size(), 1u);
    EXPECT_TRUE(hockey.notes[0].ends_with("after the final whistle"));
}

// The figures are the summary page's, the names whole and in UTF-8.
TEST(BoxScoreTest, TheSample) {
    const BoxScore box = sampleBoxScore();
    EXPECT_EQ(box.status, "Final");
    EXPECT_EQ(box.teams[kVisitor].name, "Riverbend Otters");
    EXPECT_EQ(box.teams[kHome].record, "7-2-1");
    EXPECT_EQ(box.teams[kHome].score, 7);
    EXPECT_EQ(box.attendance, "1873");
    EXPECT_EQ(box.periodLabels, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(box.shots[kHome].periods, (std::vector<int>{10, 12}));
    EXPECT_EQ(box.shots[kHome].total, 22);
    EXPECT_EQ(box.playerColumns, (std::vector<std::string>{"Sh", "G", "A", "SOG", "YC-RC"}));
    ASSERT_EQ(box.players[kVisitor].size(), 17u);
    // The literal is split after the escaped bytes because a \x escape absorbs every hex digit
    // that follows it. Without the split, the letter e would be read as part of the escape.
    EXPECT_EQ(row(box.players[kVisitor][3]), (std::vector<std::string>{"4",
                                                                       "Castell, Ren\xc3\xa9"
                                                                       "e",
                                                                       "0", "0", "0", "0", "0-0"}));
    EXPECT_EQ(row(box.players[kHome][9]),
              (std::vector<std::string>{"9", "Ann Lee", "6", "3", "1", "4", "0-0"}));
    EXPECT_EQ(row(box.playerTotals[kVisitor]),
              (std::vector<std::string>{"", "Totals", "9", "0", "0", "5", "3-1"}));
    // Only the first seven statistic rows are compared, and building this slice needs at least
    // seven rows to exist.
    const std::vector<std::array<std::string, 3>> stats(box.teamStats.begin(),
                                                        box.teamStats.begin() + 7);
    EXPECT_EQ(stats, (std::vector<std::array<std::string, 3>>{{"Goals", "0", "7"},
                                                              {"Shots", "9", "22"},
                                                              {"Shots on goal", "5", "14"},
                                                              {"Saves", "7", "5"},
                                                              {"Fouls", "14", "11"},
                                                              {"Corners", "4", "8"},
                                                              {"Offsides", "2", "3"}}));
    ASSERT_EQ(box.goalies[kVisitor].size(), 2u);
    const BoxGoalie& goalie = box.goalies[kVisitor][0];
    EXPECT_EQ(goalie.name, "Dorn, Pia");
    EXPECT_EQ(goalie.minutes, "60:00");
    EXPECT_EQ(goalie.savesByPeriod, (std::vector<int>{4, 1}));
    EXPECT_EQ(goalie.decision, "L");
    ASSERT_EQ(box.scoring.size(), 7u);
    EXPECT_EQ(box.scoring[1].scorer, "Hanne Duval (3)");
    EXPECT_EQ(box.scoring[1].assists, "Ann Lee; Ivy Crane");
    EXPECT_EQ(box.scoring[1].description, "Header at the near post after a short corner");
    ASSERT_EQ(box.plays.size(), 2u);
    EXPECT_EQ(box.plays[1].heading, "2nd period");
    EXPECT_EQ(box.officials.front(), "Mira Tolland");
}

// A field-hockey file keeps no fouls or offsides: they are left out, not shown as 0, and its
// corners are penalty corners.
TEST(BoxScoreTest, TheStatisticsTheFileKeeps) {
    // The list is compared whole. A statistic the file lacks must therefore be absent rather than
    // a row of zeros, and a row with a different label fails.
    const BoxScore box = boxScoreOfFile(std::string(KELVO_TEST_DATA) + "/four_quarters.xml");
    EXPECT_EQ(box.teamStats, (std::vector<std::array<std::string, 3>>{{"Goals", "0", "6"},
                                                                      {"Shots", "6", "16"},
                                                                      {"Shots on goal", "0", "6"},
                                                                      {"Saves", "3", "3"},
                                                                      {"Penalty corners", "4", "8"},
                                                                      {"Yellow cards", "0", "0"},
                                                                      {"Red cards", "0", "0"},
                                                                      {"Green cards", "1", "0"}}));
}

// Returns the first player on that team with the given number, or null if none matches. The
// pointer points into the box score and is valid only while that object lives.
const BoxPlayer* playerOf(const BoxScore& box, int team, const std::string& uni) {
    for (const BoxPlayer& player : box.players[team])
        if (player.uni == uni) return &player;
    return nullptr;
}

// The line-ups mark the starters and give the minutes played; a game without them keeps its box
// score as it was.
TEST(BoxScoreTest, StartersAndMinutesFromTheLineups) {
    // An empty minutes string marks a game without line-ups, where no minutes column is shown. "-"
    // marks a player who took part but has no times given.
    const struct {
        const char* file;
        int team;
        const char* uni;
        bool starter;
        const char* minutes;
    } cases[] = {
        {"lineups_marked.xml", kVisitor, "1", true, "62"},  // the goalkeeper's, as the file has it
        {"lineups_marked.xml", kVisitor, "9", true, "71"},  // sent off
        {"lineups_marked.xml", kVisitor, "12", false, "30"},
        {"lineups_marked.xml", kVisitor, "14", false, "-"},  // took part, no one says when
        {"lineups_marked.xml", kHome, "4", true, "53"},
        {"four_quarters.xml", kHome, "9", true, "60"},
        {"lineups_not_given.xml", kHome, "4", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " #" + c.uni);
        const BoxScore box = boxScoreOfFile(std::string(KELVO_TEST_DATA) + "/" + c.file);
        // minutesShown must be true exactly when the case expects some minutes text.
        EXPECT_EQ(box.minutesShown, std::string(c.minutes) != "");
        const BoxPlayer* player = playerOf(box, c.team, c.uni);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->starter, c.starter);
        EXPECT_EQ(player->minutes, c.minutes);
    }
}

// Both teams' substitutions in the order they came, named as the facts name the players; one
// whose names match no one on the roster is its text.
TEST(BoxScoreTest, Substitutions) {
    const BoxScore box = boxScoreOfFile(KELVO_TEST_DATA "/lineups_marked.xml");
    // Each substitution is printed as minute, team id, player on, " / ", player off and GK for a
    // goalkeeper change, so the whole list, order included, compares at once. An unmatched
    // substitution carries its text as the player on and an empty player off.
    std::vector<std::string> shown;
    for (const BoxSubstitution& sub : box.substitutions)
        shown.push_back(sub.minute + " " + box.teams[sub.team].id + " " + sub.on + " / " + sub.off +
                        (sub.goalkeeper ? " GK" : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "53' HOM Mia Stone / Lotte Brandt",
                         "61' AWY Noor Verhoef / Lia Santos",
                         "63' AWY Gale Moss / Pia Dorn GK",
                         "76' HOM HOM substitution: Zoe Nobody for Ann Nowhere. / ",
                         "81' HOM Bea Lund / Ivy Marsh",
                     }));
    EXPECT_TRUE(boxScoreOfFile(KELVO_TEST_DATA "/lineups_not_given.xml").substitutions.empty());
}

// What the title block says of where the game stands.
TEST(BoxScoreTest, Status) {
    // Only the complete flag, the last action and home's first-period goals vary, and both the
    // status and the last play sit in period 1. Y gives Final; N with END-PRD gives End of 1st; N
    // with another action gives In progress; no flag and no goals gives Not started.
    const struct {
        const char* complete;
        const char* lastAction;
        int goals;
        const char* status;
    } cases[] = {
        {"Y", "", 1, "Final"},
        {"N", "END-PRD", 1, "End of 1st"},
        {"N", "GOAL", 1, "In progress"},
        {"", "", 0, "Not started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        GameModel model;
        model.statusComplete = c.complete;
        model.statusPeriod = 1;
        model.lastPlayAction = c.lastAction;
        model.lastPlayPeriod = 1;
        model.periods[kHome].goals[0] = c.goals;
        EXPECT_EQ(gameStatus(model), c.status);
    }
}

// A game that went past its regulation periods ended in overtime, whether the file says it is
// complete or a golden goal ended the first overtime period.
TEST(BoxScoreTest, FinalInOvertime) {
    const struct {
        const char* complete;
        int period;
        const char* status;
    } cases[] = {
        {"Y", 3, "Final (OT)"},
        {"N", 3, "Final (OT)"},
        {"N", 2, "Final"},
        {"Y", 4, "Final (OT)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        GameModel model;
        model.statusComplete = c.complete;
        model.statusPeriod = c.period;
        // Every case ends a period in the status period, so only the complete flag and the period
        // number decide the result. Period 2 reads plain Final even when the game is not marked
        // complete, and periods 3 and 4 read Final (OT) either way.
        model.lastPlayAction = "END-PRD";
        model.lastPlayPeriod = c.period;
        model.periods[kHome].goals[0] = 1;
        EXPECT_EQ(gameStatus(model), c.status);
    }
}

}  // namespace
}  // namespace kelvo
