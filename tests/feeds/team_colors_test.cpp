/*
 * Checks two things: how a team-colours text is parsed into a map from team code to colour with
 * numbered problem lines, and how one game's side colours are resolved from such a map. The parser
 * cases are a table run through parseTeamColors one by one. The game cases load a generated game
 * and call gameColors and gameListEntryJson.
 */
#include "feeds/team_colors.h"

#include <gtest/gtest.h>

#include "feeds/game_list.h"
#include "files/file_system.h"
#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

TEST(TeamColorsTest, FilesReadLineByLine) {
    const struct {
        const char* name;
        const char* text;
        TeamColorMap teams;
        std::vector<std::string> problems;
    } cases[] = {
        {"one team", "HOL #7a1f2b\n", {{"HOL", "#7a1f2b"}}, {}},
        {"comments, blanks, tabs, CR LF, a byte order mark and any case",
         "\xEF\xBB\xBF# the league's teams\r\n\r\n  hol\t#7A1F2B  # Hollin Larks\r\nRVB #1e7a3c",
         {{"HOL", "#7a1f2b"}, {"RVB", "#1e7a3c"}},
         {}},
        {"bad lines named by their numbers, the good ones kept",
         "HOL #7a1f2b\nASH\nDUN red\nEAS #12345g\nNWK #1234567\nRVB #000000 extra\n"
         "<b> #ffffff\nhol #000000\nOKR #ffffff\n",
         {{"HOL", "#7a1f2b"}, {"OKR", "#ffffff"}},
         {"line 2: not a colour #rrggbb for ASH", "line 3: not a colour #rrggbb for DUN",
          "line 4: not a colour #rrggbb for EAS", "line 5: not a colour #rrggbb for NWK",
          "line 6: more than a code and a colour", "line 7: not a team code: <b>",
          "line 8: HOL given twice"}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        const TeamColorsFile file = parseTeamColors(c.text);
        EXPECT_EQ(file.teams, c.teams) << c.name;
        EXPECT_EQ(file.problems, c.problems) << c.name;
    }
}

// Writes a default generated game and loads it as a snapshot; the load is only meaningful if the
// write succeeded.
SnapshotPtr gameOfGuestsAndHosts() {
    const test::TempDir folder;
    const std::string path = folder.file("game.xml");
    EXPECT_TRUE(replaceEntryAtomically(path, test::GameXml{}.text()));
    return test::loadSnapshot(path);
}

// The game's codes are GST and HST; a side given its own colour keeps it.
TEST(TeamColorsTest, EachGameTakesItsTeamsColours) {
    const SnapshotPtr game = gameOfGuestsAndHosts();
    WebColors colors;
    colors.teams = {{"GST", "#1e7a3c"}, {"HST", "#f2c500"}};
    const WebColors own = gameColors(colors, game.get());
    EXPECT_EQ(own.homeColor(), "#f2c500");
    EXPECT_EQ(own.visitorColor(), "#1e7a3c");
    // The result carries just the two resolved side colours, with its team map emptied.
    EXPECT_TRUE(own.teams.empty());
    colors.home = "#aa0000";
    EXPECT_EQ(gameColors(colors, game.get()).homeColor(), "#aa0000");
    colors.teams = {{"OTH", "#ffffff"}};
    // With neither side in the map and no visitor colour of its own, the visitor falls back to a
    // default.
    EXPECT_EQ(gameColors(colors, game.get()).visitorColor(), "#000080");
    // Without a game, the explicitly set home colour still holds.
    EXPECT_EQ(gameColors(colors, nullptr).homeColor(), "#aa0000");

    // The list entry for game g puts the home side's mapped colour right after its score.
    const std::string entry = gameListEntryJson({"g", game}, {.teams = {{"HST", "#f2c500"}}});
    EXPECT_NE(entry.find(R"("score":"0","color":"#f2c500"})"), std::string::npos) << entry;
}

}  // namespace
}  // namespace kelvo
