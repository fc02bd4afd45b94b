/*
 * Tests gameListEntryJson, which turns one listed game (an id, a snapshot, an optional last moment
 * and a gone flag) plus web colors into one JSON object, and gameListJson, which wraps ready-made
 * entries in a numbered list. Most tests write game XML into a temporary folder, load it as a
 * snapshot, and search the entry for expected fragments instead of comparing the whole text. As a
 * result, member order is checked only inside each fragment.
 */
#include "feeds/game_list.h"

#include <gtest/gtest.h>

#include "files/file_system.h"
#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;

// Writes the game atomically as game.xml in a fresh temporary folder and loads it back, so tests
// read through the same path a real file takes.
SnapshotPtr snapshotOf(const GameXml& game) {
    const test::TempDir folder;
    const std::string path = folder.file("game.xml");
    EXPECT_TRUE(replaceEntryAtomically(path, game.text()));
    return test::loadSnapshot(path);
}

// A second-half game at clock 67:40 with one home goal at 67:12, so the entry carries a home score
// of 1 and a last goal.
GameXml liveGameWithAGoal() {
    GameXml game = test::secondHalf("67:40");
    game.scores = R"(<score vh="H" prd="2" time="67:12" uni="9" name="Ann Lee"></score>)";
    game.homeScore = 1;
    return game;
}

// Both the goal at 67:12 and the live clock 67:40 are expected as minute "68'"; only the home
// color is overridden, and the visitor keeps the default "#000080".
TEST(GameListTest, EntryNamesTheTeamsTheScoreAndWhereTheGameStands) {
    const ListedGame game{"cup-final", snapshotOf(liveGameWithAGoal())};
    WebColors colors;
    colors.home = "#aa0000";
    const std::string entry = gameListEntryJson(game, colors);
    for (const char* part :
         {R"({"id":"cup-final","href":"g/cup-final/","seq":1,"state":"live",)",
          R"("status":"In progress","gone":false,"sport":"soccer",)", R"("period":"2nd",)",
          R"("minute":"68'",)",
          R"("visitor":{"code":"GST","name":"Guests","score":"0","color":"#000080"})",
          R"("home":{"code":"HST","name":"Hosts","score":"1","color":"#aa0000"})",
          R"("lastGoal":{"team":"H","player":"Ann Lee","minute":"68'"},"lastMoment":null})"})
        EXPECT_NE(entry.find(part), std::string::npos) << part << "\n" << entry;
}

// Without a snapshot the entry still lists its fields, with state "waiting", seq 0 and empty
// strings; complete="Y" gives "final", a default GameXml gives "notStarted", and the gone flag
// shows up as "gone":true.
TEST(GameListTest, StatesOfGames) {
    GameXml final = liveGameWithAGoal();
    final.status = R"(period="2" clock="90:00" complete="Y")";
    GameXml hockey;
    hockey.prds = 4;
    hockey.minutes = 15;
    const struct {
        const char* name;
        SnapshotPtr snapshot;
        bool gone;
        const char* expected;
    } cases[] = {
        {"not read yet", nullptr, false,
         R"("seq":0,"state":"waiting","status":"","gone":false,"sport":"soccer","caption":"",)"
         R"("period":"","minute":"","changedAt":"",)"
         R"("visitor":{"code":"","name":"","score":"","color":"#000080"},)"},
        {"final", snapshotOf(final), false, R"("state":"final","status":"Final")"},
        {"not started", snapshotOf(GameXml{}), false, R"("state":"notStarted")"},
        {"gone", snapshotOf(final), true, R"("gone":true)"},
    };
    for (const auto& c : cases) {
        // The ListedGame is built from the id, snapshot, last moment and gone flag, with default
        // colors.
        const std::string entry = gameListEntryJson({"g", c.snapshot, nullptr, c.gone}, {});
        EXPECT_NE(entry.find(c.expected), std::string::npos) << c.name << "\n" << entry;
    }
    // With neither a snapshot nor a moment, both lastGoal and lastMoment are null, and they close
    // the object.
    EXPECT_NE(gameListEntryJson({"g", nullptr}, {}).find(R"("lastGoal":null,"lastMoment":null})"),
              std::string::npos);
}

// Inserts date and start attributes just before homename= in a game that has not started; the
// entry is expected to repeat them verbatim.
TEST(GameListTest, AGameToComeSaysWhenItStarts) {
    std::string text = GameXml{}.text();
    text.replace(text.find("homename="), 0, R"(date="09/27/2025" start="7:00 pm" )");
    const test::TempDir folder;
    ASSERT_TRUE(replaceEntryAtomically(folder.file("later.xml"), text));
    const std::string entry =
        gameListEntryJson({"later", test::loadSnapshot(folder.file("later.xml"))}, {});
    for (const char* part : {R"("state":"notStarted")", R"("date":"09/27/2025","start":"7:00 pm")"})
        EXPECT_NE(entry.find(part), std::string::npos) << part << "\n" << entry;
}

TEST(GameListTest, FieldHockeyAndTheLastMoment) {
    std::string text = liveGameWithAGoal().text();
    // Replaces the 8-character closing venue tag with a show element carrying fhk="1" followed by
    // the closing tag.
    text.replace(text.find("</venue>"), 8, "<show fhk=\"1\"/></venue>");
    const test::TempDir folder;
    ASSERT_TRUE(replaceEntryAtomically(folder.file("fh.xml"), text));
    Moment goal;
    goal.seq = 4;
    goal.team = kHome;
    // The Moment is passed by address, and its type is left at its default, which the expected
    // JSON gives as "goal".
    const ListedGame game{"fh", test::loadSnapshot(folder.file("fh.xml")), &goal};
    const std::string entry = gameListEntryJson(game, {});
    EXPECT_NE(entry.find(R"("lastMoment":{"seq":4,"type":"goal","team":"H")"), std::string::npos)
        << entry;
}

// Entries are raw JSON strings placed verbatim in the given order; an empty list gives an empty
// array.
TEST(GameListTest, ListKeepsTheOrderGiven) {
    EXPECT_EQ(gameListJson(7, {"{\"id\":\"b\"}", "{\"id\":\"a\"}"}),
              R"({"seq":7,"games":[{"id":"b"},{"id":"a"}]})");
    EXPECT_EQ(gameListJson(0, {}), R"({"seq":0,"games":[]})");
}

}  // namespace
}  // namespace kelvo
