/*
 * Checks how line-ups are built from a loaded game. readSubstitutionText and readLineupText parse
 * the texts of substitution and line-up plays. lineupsOf joins them with the roster to give each
 * team its starters, bench, positions, minutes, on and off minutes, moves and substitution list.
 * Fixtures come from the test data directory and are loaded through GameReader with an empty work
 * copy path. playerOf finds a player by uniform across starters and bench.
 */
#include "game/lineups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_reader.h"
#include "game/lineup_plays.h"

namespace kelvo {
namespace {

// KELVO_TEST_DATA is the test data directory set at build time; the name is joined to it with a
// slash.
std::string dataFile(const std::string& name) {
    return std::string(KELVO_TEST_DATA) + "/" + name;
}

// A failed load is reported as a test failure naming the path, but the model is still returned, so
// the caller's own checks show what was read.
std::unique_ptr<GameModel> loaded(const std::string& path) {
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, {});
    EXPECT_TRUE(reader.loadGame(path)) << path;
    return model;
}

// Starters are searched before the bench and the first matching uniform wins; null means the
// uniform is in neither list.
const LineupPlayer* playerOf(const TeamLineup& lineup, const std::string& uni) {
    for (const auto* list : {&lineup.starters, &lineup.bench})
        for (const LineupPlayer& player : *list)
            if (player.person.uni == uni) return &player;
    return nullptr;
}

// A text is read only when it starts with a team id and "substitution:" or "goalkeeper change:"
// and names two players around " for ". Names are kept exactly as written, in either order, and an
// "on" or "in" after the incoming name is dropped. A "#" uniform before a name is split off into
// uni, and an empty uni means none was given.
TEST(LineupPlaysTest, SubstitutionTexts) {
    const struct Case {
        const char* text;
        bool read;
        const char* teamId;
        const char* onUni;
        const char* on;
        const char* offUni;
        const char* off;
        bool goalkeeper;
    } kCases[] = {
        {"HOM substitution: Mia Stone for Lotte Brandt.", true, "HOM", "", "Mia Stone", "",
         "Lotte Brandt", false},
        {"AWY substitution: VERHOEF, Noor for SANTOS, Lia.", true, "AWY", "", "VERHOEF, Noor", "",
         "SANTOS, Lia", false},
        {"BRK substitution: HARGREAVES, Philippa on for AKINTOLA, Funmilayo.", true, "BRK", "",
         "HARGREAVES, Philippa", "", "AKINTOLA, Funmilayo", false},
        {"RVB goalkeeper change: Vance, Ilse in for Dorn, Pia.", true, "RVB", "", "Vance, Ilse", "",
         "Dorn, Pia", true},
        {"HOM substitution: #18 Lund, Bea for #10 Ivy Marsh.", true, "HOM", "18", "Lund, Bea", "10",
         "Ivy Marsh", false},
        {"Substitution delayed by an injury", false, "", "", "", "", "", false},
        {"HOM substitution: Mia Stone.", false, "", "", "", "", "", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const SubstitutionText sub = readSubstitutionText(c.text);
        EXPECT_EQ(sub.read, c.read);
        // An unread result's other fields are not checked; read is what tells a caller to ignore
        // them.
        if (!c.read) continue;
        EXPECT_EQ(sub.teamId, c.teamId);
        EXPECT_EQ(sub.on.uni, c.onUni);
        EXPECT_EQ(sub.on.name, c.on);
        EXPECT_EQ(sub.off.uni, c.offUni);
        EXPECT_EQ(sub.off.name, c.off);
        EXPECT_EQ(sub.goalkeeper, c.goalkeeper);
    }
}

TEST(LineupPlaysTest, LineupText) {
    // Only entries that begin with a "#" uniform are players. That keeps the comma inside "Dorn,
    // Pia" in the name, skips the empty entry before the first "#", and still takes a one-word
    // name such as "Ghost".
    const LineupText lineup = readLineupText("FOR AWY: , #1 Dorn, Pia, #3 Kerr, Eli, #22 Ghost");
    EXPECT_EQ(lineup.teamId, "AWY");
    ASSERT_EQ(lineup.players.size(), 3u);
    EXPECT_EQ(lineup.players[0].uni, "1");
    EXPECT_EQ(lineup.players[0].name, "Dorn, Pia");
    EXPECT_EQ(lineup.players[1].name, "Kerr, Eli");
    EXPECT_EQ(lineup.players[2].uni, "22");
    EXPECT_EQ(lineup.players[2].name, "Ghost");
    // Without uniforms, commas between players cannot be told from commas inside names, so no
    // player is read.
    EXPECT_TRUE(readLineupText("FOR AWY: Dorn, Pia, Kerr, Eli").players.empty());
}

// Each player's place, position and minutes, as the files give them.
TEST(LineupsTest, PlayersAndMinutes) {
    const struct Case {
        const char* file;
        int team;
        const char* uni;
        const char* name;
        bool starter;
        const char* position;
        // -1 means the minutes are unknown, which is not the same as 0 for a bench player who
        // never came on.
        int minutes;
        const char* on;
        // onMinute and offMinute are fans' minutes, empty when the player started or stayed on to
        // the end.
        const char* off;
        // Obi leaves at 71' through sentOff with no substitution, and that ends her minutes just
        // as going off would.
        bool sentOff;
    } kCases[] = {
        // Starters marked by gs; substitutions in both name orders.
        {"lineups_marked.xml", kVisitor, "1", "Dorn, Pia", true, "GK", 62, "", "63'", false},
        {"lineups_marked.xml", kVisitor, "3", "Kerr, Eli", true, "DF", 90, "", "", false},
        {"lineups_marked.xml", kVisitor, "5", "Santos, Lia", true, "MF", 60, "", "61'", false},
        {"lineups_marked.xml", kVisitor, "9", "Obi, Tara", true, "FW", 71, "", "71'", true},
        {"lineups_marked.xml", kVisitor, "12", "Verhoef, Noor", false, "", 30, "61'", "", false},
        // Took part by the file, but no substitution tells when: not guessed.
        {"lineups_marked.xml", kVisitor, "14", "Quinn, Ada", false, "", -1, "", "", false},
        // A goalkeeper's minutes are the file's own.
        {"lineups_marked.xml", kVisitor, "30", "Moss, Gale", false, "GK", 28, "63'", "", false},
        {"lineups_marked.xml", kHome, "4", "Lotte Brandt", true, "DF", 53, "", "53'", false},
        {"lineups_marked.xml", kHome, "7", "Kim Hale", true, "MF", 90, "", "", false},
        {"lineups_marked.xml", kHome, "10", "Ivy Marsh", true, "FW", 80, "", "81'", false},
        {"lineups_marked.xml", kHome, "16", "Mia Stone", false, "", 37, "53'", "", false},
        {"lineups_marked.xml", kHome, "18", "Bea Lund", false, "", 10, "81'", "", false},
        {"lineups_marked.xml", kHome, "20", "Cass Doyle", false, "", 0, "", "", false},
        // Starters from the first line-up play of each team, in a game at 71:00.
        {"lineups_from_plays.xml", kVisitor, "1", "Dorn, Pia", true, "GK", 71, "", "", false},
        {"lineups_from_plays.xml", kVisitor, "3", "Kerr, Eli", true, "", 55, "", "56'", false},
        {"lineups_from_plays.xml", kVisitor, "11", "Cole, Ria", false, "", 16, "56'", "", false},
        {"lineups_from_plays.xml", kVisitor, "22", "Ghost, Amy", true, "", 71, "", "", false},
        {"lineups_from_plays.xml", kHome, "4", "Lotte Brandt", true, "", 71, "", "", false},
        {"lineups_from_plays.xml", kHome, "9", "Jo Pike", false, "", 0, "", "", false},
        // Field hockey: four quarters of 15 minutes, rolling substitutions.
        {"field_hockey_strokes.xml", kVisitor, "6", "AKINTOLA, Funmilayo", true, "", 2, "28'",
         "29'", false},
        {"field_hockey_strokes.xml", kHome, "1", "CALLOWAY, Juno", true, "GK", 45, "", "", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " #" + c.uni);
        const auto model = loaded(dataFile(c.file));
        const Lineups lineups = lineupsOf(*model);
        // teams is indexed directly by the team constants kVisitor and kHome.
        const LineupPlayer* player = playerOf(lineups.teams[c.team], c.uni);
        // The checks below dereference the player, so a missing uniform ends the case here.
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->person.name, c.name);
        EXPECT_EQ(player->starter, c.starter);
        EXPECT_EQ(player->position, c.position);
        EXPECT_EQ(player->minutes, c.minutes);
        EXPECT_EQ(player->onMinute, c.on);
        EXPECT_EQ(player->offMinute, c.off);
        EXPECT_EQ(player->sentOff, c.sentOff);
    }
}

// starters and bench are two-element arrays indexed by the team constants themselves. gameMinutes
// follows the clock: 71 for a game standing at 71:00, 60 for four 15-minute quarters, and 94 for a
// golden goal at 93:20, which falls in the 94th minute.
TEST(LineupsTest, WhereTheStartersComeFrom) {
    const struct Case {
        const char* file;
        StartersFrom from;
        std::size_t starters[2];
        std::size_t bench[2];
        int gameMinutes;
    } kCases[] = {
        {"lineups_marked.xml", StartersFrom::Marked, {4, 4}, {3, 3}, 90},
        {"lineups_from_plays.xml", StartersFrom::LineupPlay, {4, 3}, {1, 1}, 71},
        {"lineups_not_given.xml", StartersFrom::NotGiven, {0, 0}, {0, 0}, 90},
        {"field_hockey_strokes.xml", StartersFrom::Marked, {11, 11}, {10, 10}, 60},
        // Won by a golden goal at 93:20 in overtime.
        {"overtime_final.xml", StartersFrom::Marked, {4, 2}, {0, 0}, 94},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto model = loaded(dataFile(c.file));
        const Lineups lineups = lineupsOf(*model);
        EXPECT_EQ(lineups.gameMinutes, c.gameMinutes);
        for (int team : {kVisitor, kHome}) {
            EXPECT_EQ(lineups.teams[team].startersFrom, c.from);
            EXPECT_EQ(lineups.teams[team].starters.size(), c.starters[team]);
            EXPECT_EQ(lineups.teams[team].bench.size(), c.bench[team]);
        }
    }
}

// A substitution whose names match nobody keeps its text and names no one; one that gives
// uniforms is found by them.
TEST(LineupsTest, SubstitutionsInOrder) {
    // The home substitutions come in the fixture's order. The second names players the roster
    // lacks, so it is not understood and keeps its text. The third is still numbered 3, so an
    // unmatched substitution keeps its place in the count.
    const auto model = loaded(dataFile("lineups_marked.xml"));
    const Lineups lineups = lineupsOf(*model);
    const std::vector<Substitution>& subs = lineups.teams[kHome].substitutions;
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].time.minute, "53'");
    EXPECT_EQ(subs[0].on.name, "Mia Stone");
    EXPECT_EQ(subs[0].off.name, "Lotte Brandt");
    EXPECT_TRUE(subs[0].understood());
    EXPECT_FALSE(subs[1].understood());
    EXPECT_FALSE(subs[1].on.inRoster);
    EXPECT_FALSE(subs[1].off.inRoster);
    EXPECT_EQ(subs[1].text, "HOM substitution: Zoe Nobody for Ann Nowhere.");
    EXPECT_EQ(subs[2].number, 3);
    EXPECT_EQ(subs[2].on.name, "Bea Lund");
    EXPECT_EQ(subs[2].off.name, "Ivy Marsh");
    // The visitors' second substitution is the goalkeeper change, and the incoming keeper's
    // uniform 30 comes from the roster.
    const Substitution& keeper = lineups.teams[kVisitor].substitutions.at(1);
    EXPECT_TRUE(keeper.goalkeeper);
    EXPECT_EQ(keeper.on.uni, "30");
}

// With no starters marked, nothing is guessed: no line-up, the substitutions still told.
TEST(LineupsTest, NotGiven) {
    // A fixture with no starters marked gives no line-up for either team, yet its one home
    // substitution is still listed with its minute.
    const auto model = loaded(dataFile("lineups_not_given.xml"));
    const Lineups lineups = lineupsOf(*model);
    EXPECT_FALSE(lineups.teams[kVisitor].given());
    EXPECT_FALSE(lineups.teams[kHome].given());
    ASSERT_EQ(lineups.teams[kHome].substitutions.size(), 1u);
    EXPECT_EQ(lineups.teams[kHome].substitutions[0].time.minute, "67'");
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// Field hockey's rolling substitutions: a player goes off, comes back on and goes off again.
TEST(LineupsTest, RollingSubstitutions) {
    // The moves keep every change in order, so a starter's first move here is off rather than on.
    const auto model = loaded(dataFile("field_hockey_strokes.xml"));
    const Lineups lineups = lineupsOf(*model);
    const LineupPlayer* player = playerOf(lineups.teams[kVisitor], "6");
    ASSERT_NE(player, nullptr);
    std::vector<std::string> moves;
    for (const FieldMove& move : player->moves)
        moves.push_back((move.on ? "on " : "off ") + move.minute);
    EXPECT_EQ(moves, (std::vector<std::string>{"off 1'", "on 28'", "off 29'"}));
}

}  // namespace
}  // namespace kelvo
