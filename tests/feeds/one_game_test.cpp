// Every surface beyond the desktop's pages tells each goal with the same surname and minute, and
// every text in UTF-8 whatever the file's encoding.
#include <gtest/gtest.h>

#include <memory>

#include "feeds/fan_pages.h"
#include "feeds/feeds.h"
#include "feeds/game_list.h"
#include "feeds/scoreboard_fields.h"
#include "game/game_reader.h"
#include "load_snapshot.h"

namespace kelvo {
namespace {

// One goal as every surface must tell it: the scorer's surname and the minute text.
struct GoalTold {
    const char* surname;
    const char* minute;
};

// A game file, a label for traces, and its goals in the order the goal moments come.
struct Fixture {
    const char* name;
    std::string path;
    std::vector<GoalTold> goals;
};

// Three name styles and two file encodings; the expected texts are written as UTF-8 bytes, so a
// file in another encoding must come out converted.
const Fixture kFixtures[] = {
    {"golden goal, \"Last, First\", UTF-8",
     KELVO_TEST_DATA "/golden_goal.xml",
     {{"Marsh", "44'"},
      {"M\xc3\xbcller", "45+1'"},
      {"Kerr", "61'"},
      {"Vale", "65'"},
      {"Ash", "86'"},
      {"Vale", "90+3'"},
      {"Kerr", "95'"}}},
    {"four quarters, \"LAST, First\", windows-1252",
     KELVO_TEST_DATA "/quarters_caps.xml",
     {{"Pelling", "10'"}, {"Dalton", "23'"}, {"O\xe2\x80\x99Hara", "35'"}, {"Pelling", "58'"}}},
    {"sample, \"First Last\"",
     test::sampleGame(),
     {{"Lee", "30'"},
      {"Duval", "42'"},
      {"Lee", "51'"},
      {"Brisk", "59'"},
      {"Duval", "67'"},
      {"Lee", "79'"},
      {"Amsel", "90+2'"}}},
};

// The game before its goals, then the game: the second snapshot brings every goal as a moment.
struct TwoLoads {
    // Loaded with scores and per-period goal rows emptied, as sequence 1.
    SnapshotPtr before;
    // The same file loaded with before as the previous snapshot, so each goal shows up as a new
    // moment.
    SnapshotPtr after;
};

// Reads the file into a fresh model, then empties the scores and each team's period goal rows to
// build a goal-less first snapshot. It reloads the file against that snapshot, so the moments hold
// the whole list of goals.
TwoLoads loadsOf(const std::string& path) {
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, {});
    EXPECT_TRUE(reader.loadGame(path));
    model->scores.clear();
    for (TeamPeriods& rows : model->periods) rows.goals = {};
    // One fixed time point is passed to both loads, so nothing in the output depends on the wall
    // clock.
    const auto at = GameSnapshot::Clock::time_point(std::chrono::seconds(1800000000));
    TwoLoads loads;
    loads.before = makeGameSnapshot(std::move(model), path, 1, nullptr, at);
    loads.after = test::loadSnapshot(path, loads.before.get(), at);
    return loads;
}

// Linear search over the name/value pairs; a missing name gives an empty string, which the hockey
// test also compares against.
std::string field(const ScoreboardFields& fields, std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return {};
}

// The value of a string field of a flat JSON object whose texts hold no quotes.
std::string jsonField(std::string_view json, std::string_view name) {
    // The key includes the opening quote of the value, so only string values match; the value runs
    // to the next quote character, and a missing key gives an empty string.
    const std::string key = "\"" + std::string(name) + "\":\"";
    const std::size_t at = json.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + key.size();
    return std::string(json.substr(from, json.find('"', from) - from));
}

// "Lee 30', 51'; Duval 42'" names the surname with the minute.
bool listsGoal(std::string_view scorers, const GoalTold& goal) {
    std::size_t at = 0;
    while (at <= scorers.size()) {
        const std::size_t end = std::min(scorers.find("; ", at), scorers.size());
        const std::string_view entry = scorers.substr(at, end - at);
        if (entry.starts_with(std::string(goal.surname) + " ")) {
            const std::string_view minutes = entry.substr(std::string_view(goal.surname).size());
            if ((std::string(minutes) + ",").find(" " + std::string(goal.minute) + ",") !=
                std::string::npos)
                return true;
        }
        // Steps past "; "; after the last entry, end equals the size, so at goes past it and the
        // loop stops, including for an empty list.
        at = end + 2;
    }
    return false;
}

// The goals array of `kelvo-text --json`, one object per goal.
std::vector<std::string> goalObjects(const std::string& json) {
    // Goal objects are taken as the runs starting at {"team" between "goals":[ and the following
    // ],"cautions". Each run ends at the next start, so it keeps its trailing comma, which the
    // contains checks tolerate.
    const std::size_t from = json.find("\"goals\":[");
    const std::size_t to = json.find("],\"cautions\"", from);
    std::vector<std::string> goals;
    std::size_t at = json.find("{\"team\"", from);
    while (at != std::string::npos && at < to) {
        const std::size_t next = json.find("{\"team\"", at + 1);
        goals.push_back(json.substr(at, std::min(next, to) - at));
        at = next;
    }
    return goals;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// For each fixture, every goal moment must appear, in order, in the scoreboard fields, the vmix
// and pages strips, the moment JSON, the fan view, the scoring fan page and the game JSON goal
// objects. The last goal must then close LastGoal everywhere and fill the game list entry's
// lastGoal.
TEST(OneGame, EveryGoalHasOneSurnameAndOneMinuteOnEverySurface) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const TwoLoads loads = loadsOf(fixture.path);
        ASSERT_TRUE(loads.before && loads.after);
        const GameSnapshot& game = *loads.after;
        const ScoreboardFields fields = scoreboardFields(game);
        const std::string vmix = vmixJson(game);
        const std::string pages = pagesJson(game, WebColors{});
        const std::string fanView = fanViewJson(game, WebColors{}, {});
        const std::string scoringPage = fanPages(game).back().json;
        const std::vector<std::string> cliGoals = goalObjects(gameJson(game.model, game.facts));
        std::vector<const Moment*> goalMoments;
        for (const Moment& m : game.moments)
            if (m.type == MomentType::Goal) goalMoments.push_back(&m);
        // Both counts are asserted first, so the index pairing below compares the same goal across
        // surfaces.
        ASSERT_EQ(goalMoments.size(), fixture.goals.size());
        ASSERT_EQ(cliGoals.size(), fixture.goals.size());
        for (std::size_t i = 0; i < fixture.goals.size(); ++i) {
            const GoalTold& goal = fixture.goals[i];
            SCOPED_TRACE(std::string(goal.surname) + " " + goal.minute);
            // The moment's team picks HomeScorers for kHome and AwayScorers for any other value.
            const int team = goalMoments[i]->team;
            const std::string scorers = team == kHome ? "HomeScorers" : "AwayScorers";
            EXPECT_TRUE(listsGoal(field(fields, scorers), goal)) << field(fields, scorers);
            EXPECT_TRUE(listsGoal(jsonField(vmix, scorers), goal)) << vmix;
            EXPECT_TRUE(listsGoal(jsonField(pages, scorers), goal));  // the overlay's strip
            const std::string moment = momentJson(*goalMoments[i]);
            EXPECT_TRUE(contains(moment, std::string("\"minute\":\"") + goal.minute + "\""))
                << moment;
            ASSERT_TRUE(goalMoments[i]->player);
            // The full name must end with the surname, which covers the "Last, First" and "First
            // Last" file styles alike.
            EXPECT_TRUE(goalMoments[i]->player->name.ends_with(goal.surname)) << moment;
            EXPECT_TRUE(contains(moment, "\"name\":\"" + goalMoments[i]->player->name + "\""));
            // The fan view must embed this moment's JSON verbatim.
            EXPECT_TRUE(contains(fanView, moment));  // the overlay's goal card
            // On the scoring page a row is found by its minute cell followed by the team id cell;
            // the next cell, up to its closing quote, must contain the surname.
            const std::string row =
                std::string("\"") + goal.minute + "\",\"" + game.facts.teams[team].id + "\",\"";
            const std::size_t at = scoringPage.find(row);
            ASSERT_NE(at, std::string::npos) << scoringPage;
            const std::size_t name = at + row.size();
            EXPECT_TRUE(contains(scoringPage.substr(name, scoringPage.find('"', name) - name),
                                 goal.surname))
                << scoringPage;
            EXPECT_TRUE(contains(cliGoals[i], std::string("\"minute\":\"") + goal.minute + "\""))
                << cliGoals[i];
            EXPECT_TRUE(
                contains(cliGoals[i], std::string("\"scorerShort\":\"") + goal.surname + "\""))
                << cliGoals[i];
        }
        const GoalTold& last = fixture.goals.back();
        // LastGoal must end with a space, the surname, a space and the minute.
        const std::string lastTold = std::string(" ") + last.surname + " " + last.minute;
        EXPECT_TRUE(field(fields, "LastGoal").ends_with(lastTold)) << field(fields, "LastGoal");
        EXPECT_TRUE(jsonField(vmix, "LastGoal").ends_with(lastTold));
        EXPECT_TRUE(jsonField(pages, "LastGoal").ends_with(lastTold));
        // In the game list entry, the lastGoal player value must end with the surname, be followed
        // by the minute, and be the last member before lastMoment.
        const std::string wall = gameListEntryJson({"g", loads.after, nullptr, false}, WebColors{});
        EXPECT_TRUE(contains(wall, std::string(last.surname) + "\",\"minute\":\"" + last.minute +
                                       "\"},\"lastMoment\""))
            << wall;
    }
}

// Every document of a game, as a server or the publish folder gives them.
std::vector<std::pair<std::string, std::string>> documentsOf(const TwoLoads& loads) {
    // Pairs each document with the label the cases below use to find it.
    const GameSnapshot& game = *loads.after;
    std::vector<std::pair<std::string, std::string>> documents = {
        {"scoreboard.json", scoreboardJson(game)},
        {"vmix.json", vmixJson(game)},
        {"scoreboard.xml", scoreboardXml(game)},
        {"scoreboard.csv", scoreboardCsv(game)},
        {"game.json", gameJson(game.model, game.facts)},
        {"pages.json", pagesJson(game, WebColors{})},
        {"view.json", fanViewJson(game, WebColors{}, {})},
        {"games.json", gameListEntryJson({"g", loads.after, nullptr, false}, WebColors{})},
        {"moments", momentsJson({game.moments.begin(), game.moments.end()})},
    };
    // Fan pages are appended under their own ids, which the cases use as "general", "team",
    // "scoring" and "visitor".
    for (const FanPage& page : fanPages(game)) documents.emplace_back(page.id, page.json);
    return documents;
}

// Each document must lack the byte markers of a misread encoding, and each listed text must appear
// exactly in each document named for it.
TEST(OneGame, TextsAreUtf8InEveryDocumentWhateverTheFilesEncoding) {
    const struct {
        const char* name;
        std::string path;
        // Each text and the documents that must hold it exactly.
        std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    } cases[] = {
        {"UTF-8",
         KELVO_TEST_DATA "/golden_goal.xml",
         {{"Z\xc3\xbcrich Lakeside Rovers",
           {"scoreboard.json", "vmix.json", "scoreboard.xml", "scoreboard.csv", "game.json",
            "pages.json", "games.json", "general", "team"}},
          {"Seefeld Park, Z\xc3\xbcrich",
           {"scoreboard.json", "scoreboard.xml", "game.json", "general"}},
          {"Jonas M\xc3\xbcller", {"game.json", "moments", "general", "scoring"}}}},
        {"windows-1252",
         KELVO_TEST_DATA "/quarters_caps.xml",
         {{"Cara O\xe2\x80\x99Hara", {"game.json", "moments", "general", "scoring", "visitor"}},
          {"O\xe2\x80\x99Hara 35'", {"scoreboard.json", "vmix.json", "scoreboard.csv"}},
          {"Tickets \xe2\x82\xac"
           "5",
           {"game.json", "general"}},
          {"Nora Pelling\xe2\x80\x99s drag flick", {"game.json", "scoring"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoLoads loads = loadsOf(c.path);
        ASSERT_TRUE(loads.after);
        const auto documents = documentsOf(loads);
        for (const auto& [name, text] : documents) {
            SCOPED_TRACE(name);
            // Neither a UTF-8 character read as two Latin-1 ones nor windows-1252's ' and euro
            // sign as C1 control characters.
            for (const char* wrong :
                 {"\xc3\x83", "\\u0080", "\\u0092", "\\u00c3", "\xc2\x80", "\xc2\x92"})
                EXPECT_FALSE(contains(text, wrong)) << text;
        }
        // A holder name that matches no document fails the assert, so a renamed page id surfaces
        // here.
        for (const auto& [text, holders] : c.texts) {
            for (const std::string& holder : holders) {
                SCOPED_TRACE(holder + " holds " + text);
                const auto found = std::ranges::find_if(
                    documents, [&](const auto& document) { return document.first == holder; });
                ASSERT_NE(found, documents.end());
                EXPECT_TRUE(contains(found->second, text)) << found->second;
            }
        }
    }
}

// Field hockey keeps neither fouls nor offsides: the feeds leave them empty and the fan pages
// leave them out; its corners are penalty corners; an overtime final says so.
TEST(OneGame, FiguresTheFileDoesNotKeepAreLeftOut) {
    // The hockey file keeps no fouls or offsides, so those fields come out as empty strings, not
    // as "0".
    const SnapshotPtr hockey = test::loadSnapshot(KELVO_TEST_DATA "/quarters_caps.xml");
    ASSERT_TRUE(hockey);
    const ScoreboardFields fields = scoreboardFields(*hockey);
    EXPECT_EQ(field(fields, "HomeFouls"), "");
    EXPECT_EQ(field(fields, "AwayOffsides"), "");
    EXPECT_EQ(field(fields, "HomeCorners"), "4");
    const std::vector<FanPage> pages = fanPages(*hockey);
    // Page order matters: index 2 is the team page, and its row ["Penalty corners","7","4"]
    // together with HomeCorners "4" puts the visitor's figure first.
    const std::string& team = pages[2].json;
    EXPECT_TRUE(contains(team, R"(["Penalty corners","7","4"])")) << team;
    EXPECT_TRUE(contains(team, "Penalty corners by Period"));
    // Pages 1 to 3 must not mention fouls or offsides at all, not even under an empty heading.
    for (const std::string& page : {pages[1].json, team, pages[3].json}) {
        EXPECT_FALSE(contains(page, "Foul")) << page;
        EXPECT_FALSE(contains(page, "Offs")) << page;
    }
    // The soccer file ends as a final in overtime and does keep fouls, so the empty fouls field
    // above comes from the hockey file alone.
    const SnapshotPtr soccer = test::loadSnapshot(KELVO_TEST_DATA "/golden_goal.xml");
    ASSERT_TRUE(soccer);
    EXPECT_EQ(field(scoreboardFields(*soccer), "Status"), "Final (OT)");
    EXPECT_EQ(field(scoreboardFields(*soccer), "HomeFouls"), "12");
}

}  // namespace
}  // namespace kelvo
