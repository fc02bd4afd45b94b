/*
 * Tests the fan pages built from a loaded sample-game snapshot by checking their JSON against the
 * viewer texts held in that same snapshot. The fixture loads the sample once per test and indexes
 * the output of fanPages by page id. Helpers rebuild a row the way the document's JSON writer
 * writes it, so each check is a substring search in one page's JSON. The later tests cover the
 * view document that lists the pages, the moments it carries, and the tag that fanPageTag derives
 * from a page's bytes.
 */
#include "feeds/fan_pages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "feeds/format_writers.h"
#include "load_snapshot.h"

namespace kelvo {
namespace {

using test::loadSnapshot;
using test::sampleGame;

// The words of a text; dropDashes: without the "-" that stands before a total.
std::vector<std::string> words(std::string_view text, bool dropDashes = false) {
    // Splits on any run of whitespace through stream extraction, so padding never yields empty
    // words; with dropDashes, "3 - 7" gives {"3", "7"}.
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        if (!dropDashes || word != "-") out.push_back(word);
    }
    return out;
}

// Strips spaces only. An all-blank or empty text returns empty, and past that check
// find_last_not_of cannot miss, so the length is never negative.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The viewer joins a multi-line label with carriage returns; "Shots\rSaves" gives {"Shots",
// "Saves"}, and a trailing '\r' adds no empty part because getline stops at the end.
std::vector<std::string> splitLabel(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '\r');) out.push_back(part);
    return out;
}

// A text as the document's writer writes it, quoted and escaped.
std::string jsonText(std::string_view text) {
    // The same writer the pages use does the quoting and escaping, so quotes or backslashes in a
    // name match byte for byte.
    JsonWriter json;
    json.value(text);
    return json.take();
}

// A row of a page document as the writer writes it.
std::string row(const std::vector<std::string>& cells) {
    // The row is left open after its closing bracket, so it matches whatever the page writes after
    // the cells; {"Goals","3"} gives {"cells":["Goals","3"].
    std::string text = R"({"cells":[)";
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + jsonText(cells[i]);
    return text + "]";
}

// Each test gets its own snapshot, so a test that changes one cannot disturb another.
class FanPages : public ::testing::Test {
protected:
    void SetUp() override {
        snapshot_ = loadSnapshot(sampleGame());
        // A failed load ends the test here instead of dereferencing a null snapshot below.
        ASSERT_TRUE(snapshot_);
        // Pages are moved into a map keyed by id; a repeated id would keep only the last page.
        for (FanPage& page : fanPages(*snapshot_)) pages_[page.id] = std::move(page);
    }
    // at() throws for an id that fanPages did not produce, which fails the test.
    const std::string& page(const std::string& id) { return pages_.at(id).json; }
    // The viewer's name of a player as the fan pages write it: first name first, in UTF-8.
    std::string nameOf(std::string_view viewerName) const {
        // The viewer's name column is padded with spaces, and those must go before the lookup in
        // the snapshot's facts.
        return naturalName(snapshot_->facts.text(trimmed(viewerName)));
    }

    SnapshotPtr snapshot_;
    std::map<std::string, FanPage> pages_;
};

// Order comes from the vector that fanPages returns, not from the fixture's map, which sorts by
// id.
TEST_F(FanPages, SevenPagesInTheViewersTabOrder) {
    std::vector<std::string> ids;
    std::vector<std::string> titles;
    for (const FanPage& p : fanPages(*snapshot_)) {
        ids.push_back(p.id);
        titles.push_back(p.title);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"general", "summary", "team", "home", "visitor",
                                             "plays", "scoring"}));
    EXPECT_EQ(titles,
              (std::vector<std::string>{"General info", "Summary", "Team stats", "Hollin Larks",
                                        "Riverbend Otters", "Play-by-play", "Scores/Cautions"}));
}

// Each category's visitor and home figures in one row, the figures of the viewer's Team stats.
TEST_F(FanPages, TeamStatsCompareTheTeamsInOneTable) {
    const TeamPageTexts& team = snapshot_->texts.team;
    const std::vector<std::string> labels = splitLabel(team.fields);
    const std::vector<std::string> visitor = splitLabel(team.visitorStats);
    const std::vector<std::string> home = splitLabel(team.homeStats);
    ASSERT_EQ(labels.size(), 5u);
    // The columns put the visitor before the home team, and each row below follows that order.
    EXPECT_NE(page("team").find(R"("cols":["Category","Riverbend Otters","Hollin Larks"])"),
              std::string::npos);
    // Each row holds the category label, then the visitor figure, then the home figure, taken from
    // the same index of the three split labels.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_NE(page("team").find(row({labels[i], visitor[i], home[i]})), std::string::npos);
    }
    // The by-period tables: each team's figures as the viewer's lines hold them.
    for (const TextLines* lines : {&team.goals, &team.shots, &team.saves, &team.corners}) {
        for (const std::string& line : *lines) {
            SCOPED_TRACE(line);
            // Figures start at column 21. Columns 0 to 19 hold the name padded with dots, and each
            // "-" before a total is dropped because the page has no cell for it.
            std::vector<std::string> cells = words(line.substr(21), true);
            std::string name = line.substr(0, 20);
            // Strips the trailing dot padding; a name column made only of dots becomes empty
            // because npos + 1 wraps to 0.
            name.erase(name.find_last_not_of('.') + 1);
            cells.insert(cells.begin(), name);
            EXPECT_NE(page("team").find(row(cells)), std::string::npos);
        }
    }
}

// Every player line and goalie line of the viewer's stats pages, figure for figure.
TEST_F(FanPages, StatsPagesHoldTheViewersFigures) {
    // Pairs each team index with the id of its stats page, so both teams run through the same
    // checks.
    for (const auto& [id, team] : {std::pair{"home", kHome}, std::pair{"visitor", kVisitor}}) {
        const StatsPageTexts& stats = snapshot_->texts.stats[team];
        ASSERT_FALSE(stats.players.empty());
        for (const std::string& line : stats.players) {
            SCOPED_TRACE(line);
            // A player line holds the uniform in columns 0 and 1, the name in columns 3 to 22, and
            // the figures from column 24.
            std::vector<std::string> cells = words(line.substr(24));
            cells.insert(cells.begin(), {trimmed(line.substr(0, 2)), nameOf(line.substr(3, 20))});
            EXPECT_NE(page(id).find(row(cells)), std::string::npos) << page(id).substr(0, 600);
        }
        for (const std::string& line : stats.goalies) {
            SCOPED_TRACE(line);
            // ## Goalie Dec Minutes GA Saves, then the saves by period in their own table.
            std::vector<std::string> figures = words(line.substr(24));
            // A goalie with a decision has it as the first figure; without one, the first figure
            // is minutes such as "90:00", which holds a colon, and the decision cell stays empty.
            const bool decided = !figures.empty() && figures[0].find(':') == std::string::npos;
            std::vector<std::string> cells = {
                trimmed(line.substr(0, 2)), nameOf(line.substr(3, 20)), decided ? figures[0] : ""};
            const std::size_t first = decided ? 1 : 0;
            // Copies the three figures after the decision, namely minutes, goals against and
            // saves, so every goalie line is assumed to hold at least that many.
            cells.insert(cells.end(), figures.begin() + first, figures.begin() + first + 3);
            EXPECT_NE(page(id).find(row(cells)), std::string::npos) << page(id);
        }
    }
}

TEST_F(FanPages, PlaysKeepEveryLineAndSayWhatEachPlayWas) {
    const std::string& plays = page("plays");
    // Every highlighted play, a goal or a play the scoring program starred, is marked a goal.
    std::size_t highlighted = 0;
    // Counts highlighted entries across all periods in the model; the page must mark exactly that
    // many plays as goals.
    for (const auto& period : snapshot_->model.periodPlays) {
        for (const PlayEntry& entry : period) highlighted += entry.highlight ? 1 : 0;
    }
    std::size_t goals = 0;
    // Advancing one past each match start counts every occurrence once, even when occurrences sit
    // next to each other.
    for (std::size_t at = 0; (at = plays.find(R"("mark":"goal")", at)) != std::string::npos; ++at)
        ++goals;
    EXPECT_EQ(goals, highlighted);
    EXPECT_GE(goals, 7u);
    EXPECT_NE(plays.find(
                  R"("mark":"card","team":"V","lines":["08:14  Yellow card on RVB Brandt, Kay."])"),
              std::string::npos);
    EXPECT_NE(
        plays.find(
            R"("mark":"shot","team":"H","lines":["03:30  Shot by HOL Ivy Crane, wide right."])"),
        std::string::npos);
    EXPECT_NE(plays.find(R"("heading":"1st Period")"), std::string::npos);
    EXPECT_NE(plays.find(R"("heading":"2nd Period")"), std::string::npos);
}

TEST_F(FanPages, GeneralInfoHasTheGameAndBothRosters) {
    const GameModel& model = snapshot_->model;
    const std::string& general = page("general");
    std::string officials = snapshot_->texts.general.officials;
    // Removes the 11-character label prefix, because the page keeps the label and the value in
    // separate cells.
    officials.erase(0, std::string_view("Officials: ").size());
    for (const std::string& expected : std::vector<std::string>{
             R"(["Site","Marsh Field, Hollin"])", R"(["Attendance","1873"])",
             R"(["Officials",")" + officials + "\"]", R"("heading":"Hollin Larks","team":"H")",
             R"("heading":"Riverbend Otters","team":"V")"}) {
        EXPECT_NE(general.find(expected), std::string::npos) << expected;
    }
    for (int team : {kVisitor, kHome}) {
        for (const StatLine& player : model.players[team]) {
            // Skips empty roster slots, whose names are blank or made only of spaces.
            if (player.name.view().find_first_not_of(' ') == std::string_view::npos) continue;
            // The name is the row's last cell, followed by the uniform field, so a match shows the
            // player sits in a roster row.
            EXPECT_NE(general.find("," + jsonText(nameOf(player.name.view())) + R"(],"uni":")"),
                      std::string::npos)
                << player.name.str();
        }
    }
}

// Each goal with the score after it, home first as the band reads; an unassisted goal's assists
// are left empty.
TEST_F(FanPages, TheScoringSummaryKeepsTheRunningScore) {
    const std::string& scoring = page("scoring");
    // The third row is left open after its scorer and score, so any assist cells may follow.
    for (const char* row :
         {R"row(["1","1st","29:23","30'","HOL","Ann Lee (6)","HOL 1-0 RVB","Ivy Crane",""])row",
          R"row(["3","2nd","50:12","51'","HOL","Ann Lee (7)","HOL 3-0 RVB","",""])row",
          R"row(["7","2nd","91:10","90+2'","HOL","Lotte Amsel (1)","HOL 7-0 RVB",)row"})
        EXPECT_NE(scoring.find(row), std::string::npos) << row << "\n" << scoring;
}

TEST_F(FanPages, TheViewNamesEachPagesTagAndTheTeamsColours) {
    const std::vector<FanPage> pages = fanPages(*snapshot_);
    WebColors colors;
    colors.home = "#00ff00";
    const std::string view = fanViewJson(*snapshot_, colors, pages);
    // The tag appears in the view as a JSON string whose content is itself quoted. substr(1, 16)
    // takes the 16 characters after the tag's opening quote, which the test at the end shows is 18
    // characters long in total.
    for (const FanPage& p : pages)
        EXPECT_NE(view.find(R"("id":")" + p.id + R"(","title":")" + p.title + R"(","tag":)" +
                            "\"\\\"" + fanPageTag(p.json).substr(1, 16) + "\\\"\""),
                  std::string::npos)
            << p.id << "\n"
            << view;
    // Only the home colour was set. The visitor keeps its default, and black text is chosen as
    // readable on the green home colour.
    EXPECT_NE(view.find(R"("home":"#00ff00","visitor":"#000080","homeReadable":"#000000",)"
                        R"("visitorReadable":"#ffffff")"),
              std::string::npos)
        << view;
    // The view lists pages and colours, not page bodies, so it stays small.
    EXPECT_LT(view.size(), 4096u);
}

TEST_F(FanPages, TheViewCarriesTheMomentsItsSnapshotBrought) {
    // The fixture's snapshot was loaded without a previous snapshot and has no moments.
    EXPECT_NE(fanViewJson(*snapshot_, WebColors{}, {}).find(R"("moments":[]})"), std::string::npos);
    // A snapshot of the test's own, given two moments as a load after a goal would.
    const SnapshotPtr fresh = loadSnapshot(sampleGame());
    // This snapshot was loaded for this test alone, so changing its moments leaves the fixture's
    // snapshot untouched.
    auto& withGoal = const_cast<GameSnapshot&>(*fresh);
    Moment goal;
    goal.seq = 2;
    goal.team = kHome;
    goal.minute = "68'";
    goal.player = MomentPerson{"9", "Ann Lee"};
    goal.score = MomentScore{1, 2};
    // Two identical moments check that the view keeps every entry, in order and separated by a
    // comma, with no merging of duplicates.
    withGoal.moments = {goal, goal};
    const std::string view = fanViewJson(withGoal, WebColors{}, {});
    EXPECT_NE(view.find(R"("moments":[)" + momentJson(goal) + "," + momentJson(goal) + "]}"),
              std::string::npos)
        << view;
}

TEST(FanPageTag, StaysWithTheBytesAndChangesWithThem) {
    // The same bytes give the same tag whether they arrive as a literal or as a std::string.
    EXPECT_EQ(fanPageTag("abc"), fanPageTag(std::string("abc")));
    EXPECT_NE(fanPageTag("abc"), fanPageTag("abd"));
    // Even empty input gives a full-length tag that starts with a quote character.
    EXPECT_EQ(fanPageTag("").size(), 18u);
    EXPECT_EQ(fanPageTag("").front(), '"');
}

}  // namespace
}  // namespace kelvo
