/*
 * Tests the scoreboard fields and the feeds built from them (JSON, vMix JSON, XML and CSV), plus
 * the game, pages and player JSON documents, each made from a snapshot loaded the way the live
 * viewer loads one. Most tests are tables of cases, where each case names a source file or a
 * setting and lists substrings or field values the output must hold. A hostile game file full of
 * quotes, tags and ampersands checks that every format escapes its texts. The web colour tests
 * check both the colours carried in the feeds and the black-or-white text chosen to sit on them.
 * The final test shows that a PlayerStatFiles copy keeps what it copied even after its source
 * readers read again.
 */
#include "feeds/feeds.h"

#include <gtest/gtest.h>

#include "feeds/scoreboard_fields.h"
#include "game_xml.h"
#include "load_snapshot.h"
#include "stats/stat_file_reading.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::hostileGame;
using test::loadSnapshot;
using test::sampleGame;

// Returns the first field with that name. A missing name records a non-fatal failure and returns
// empty, so the remaining checks still run and report.
std::string field(const ScoreboardFields& fields, std::string_view name) {
    for (const auto& [n, v] : fields) {
        if (n == name) return v;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(ScoreboardFields, SampleGameShowsTheBandsFigures) {
    const SnapshotPtr snapshot = loadSnapshot(sampleGame());
    ASSERT_TRUE(snapshot);
    const ScoreboardFields fields = scoreboardFields(*snapshot);
    // 7 + 2 * 13 + 4 gives 37 fields, the same count the CSV test expects on each of its lines.
    ASSERT_EQ(fields.size(), 7u + 2 * 13 + 4);
    // Some expected values are read from the snapshot's board texts instead of literals, so the
    // fields must agree with what the viewer's band shows. The clock "91:54" shows as minute
    // "90+2'".
    const struct {
        const char* name;
        std::string value;
    } expected[] = {
        {"Seq", "1"},
        {"UpdatedAt", "2027-01-15T08:00:00Z"},
        {"Status", "Final"},
        {"Clock", "91:54"},
        {"Minute", "90+2'"},
        {"Period", snapshot->texts.board.period},
        {"PeriodLabel", "2nd"},
        {"HomeShort", snapshot->texts.board.homeId},
        {"HomeScore", snapshot->texts.board.homeScore},
        {"AwayShort", "RVB"},
        {"AwayScore", "0"},
        {"AwayName", "Riverbend Otters"},
        {"AwayShots", "9"},
        {"AwaySaves", "7"},
        {"AwayFouls", "14"},
        {"AwayCorners", "4"},
        {"AwayOffsides", "2"},
        {"HomeScorers", "Lee 30', 51', 79'; Duval 42', 67'; Brisk 59'; Amsel 90+2'"},
        {"Venue", "Marsh Field, Hollin"},
        {"Attendance", "1873"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(field(fields, e.name), e.value);
    }
    // Fields come in a fixed order, first Seq and last Attendance, which the CSV header follows as
    // well.
    EXPECT_EQ(fields.front().first, "Seq");
    EXPECT_EQ(fields.back().first, "Attendance");
}

TEST(ScoreboardFields, TeamFiguresMatchTheBandsTeamInformation) {
    const SnapshotPtr snapshot = loadSnapshot(sampleGame());
    ASSERT_TRUE(snapshot);
    const ScoreboardFields fields = scoreboardFields(*snapshot);
    // The band's line for the home team: name, shots, saves, fouls, corners, offsides.
    const std::string& info = snapshot->texts.board.teamInfo;
    // The home line follows the last carriage return. With no '\r', rfind gives npos, and npos + 1
    // wraps to 0, so the whole text is parsed.
    const std::string homeLine = info.substr(info.rfind('\r') + 1);
    char name[32];
    int shots, saves, fouls, corners, offsides;
    // %20c consumes exactly the 20-character name column, with no terminator added, and sscanf
    // returns 6 only when all five figures after it converted.
    ASSERT_EQ(std::sscanf(homeLine.c_str(), "%20c %i %i %i %i %i", name, &shots, &saves, &fouls,
                          &corners, &offsides),
              6);
    EXPECT_EQ(field(fields, "HomeShots"), std::to_string(shots));
    EXPECT_EQ(field(fields, "HomeSaves"), std::to_string(saves));
    EXPECT_EQ(field(fields, "HomeFouls"), std::to_string(fouls));
    EXPECT_EQ(field(fields, "HomeCorners"), std::to_string(corners));
    EXPECT_EQ(field(fields, "HomeOffsides"), std::to_string(offsides));
}

TEST(ScoreboardFields, StateOfTheGame) {
    const test::TempDir dir;
    test::GameXml unlisted;  // a scorer missing from the roster, in the second half's stoppage time
    // The home score of 2 matches the two home goals listed below.
    unlisted.status = R"(period="2" clock="91:54")";
    unlisted.homeScore = 2;
    unlisted.scores = R"(<score vh="H" prd="1" time="22:10" name="Ann Lee"></score>)"
                      R"(<score vh="H" prd="2" time="90:40" name="Zoe Varnish"></score>)";
    // Goal times map to minutes the way the expectations show: "22:10" becomes 23' because a
    // started minute counts, and "90:40" becomes 90+1' because time past 90 is stoppage.
    unlisted.plays = test::periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                     test::periodXml(2, {{"45:00", "START"}, {"90:40", "GOAL"}});
    const struct {
        const char* name;
        std::string path;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"four quarters, ended without complete=\"Y\"",
         KELVO_TEST_DATA "/four_quarters.xml",
         {{"Status", "Final"},
          {"Period", "4"},
          {"PeriodLabel", "4th"},
          {"Minute", "60'"},
          {"HomeScorers", "Lee 10', 35', 58'; Frey 23'; Reyes 42'; Varga 49'"}}},
        {"a scorer missing from the roster",
         dir.write("unlisted.xml", unlisted.text()),
         {{"Status", "In progress"},
          {"PeriodLabel", "2nd"},
          {"Minute", "90+2'"},
          {"HomeScorers", "Lee 23'; Varnish 90+1'"},
          {"LastGoal", "HST Zoe Varnish 90+1'"}}},
    };
    // The ASSERT inside the loop ends the whole test at the first case whose file fails to load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotPtr snapshot = loadSnapshot(c.path);
        ASSERT_TRUE(snapshot);
        const ScoreboardFields fields = scoreboardFields(*snapshot);
        for (const auto& [name, value] : c.fields) EXPECT_EQ(field(fields, name), value) << name;
    }
}

// One feed function with the substrings its output must contain, so all four formats share a
// single loop.
struct FeedCase {
    const char* name;
    std::string (*feed)(const GameSnapshot&);
    std::vector<std::string> present;
};

// The expected strings show each format's escaping: backslash quotes in JSON, entities in XML, and
// doubled quotes inside quoted fields in CSV.
const FeedCase kHostileFeeds[] = {
    {"json",
     scoreboardJson,
     {R"("HomeName":"Home \"A\", <b>")", R"("AwayShort":"<i>V,\"")",
      R"("Venue":"Field <script>alert(1)</script>, \"N\" & S")",
      R"("LastGoal":"H&<b> \"Q\" & Lee </script> 13'")", R"("Status":"In progress","Period":)",
      R"("Clock":"<b>,\"1")"}},
    {"vmix", vmixJson, {R"([{"Seq":"1",)", R"("HomeShort":"H&<b>")"}},
    {"xml",
     scoreboardXml,
     {"<HomeName>Home &quot;A&quot;, &lt;b&gt;</HomeName>",
      "<Venue>Field &lt;script&gt;alert(1)&lt;/script&gt;, &quot;N&quot; &amp; S</Venue>",
      "<HomeScorers>Lee &lt;/script&gt; 13&#39;</HomeScorers>",
      "<Clock>&lt;b&gt;,&quot;1</Clock>"}},
    {"csv",
     scoreboardCsv,
     {"Seq,UpdatedAt,Status,", ",In progress,", ",\"<b>,\"\"1\",", "\"Home \"\"A\"\", <b>\"",
      "\"<i>V,\"\"\"", "\"Field <script>alert(1)</script>, \"\"N\"\" & S\""}},
};

TEST(ScoreboardFeeds, HostileTextsAreEscapedInEveryFormat) {
    const SnapshotPtr snapshot = loadSnapshot(hostileGame());
    ASSERT_TRUE(snapshot);
    for (const FeedCase& c : kHostileFeeds) {
        SCOPED_TRACE(c.name);
        const std::string text = c.feed(*snapshot);
        for (const std::string& part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    // A raw tag anywhere in the XML would mean some text went out unescaped.
    EXPECT_EQ(scoreboardXml(*snapshot).find("<script>"), std::string::npos);
}

TEST(ScoreboardFeeds, CsvHasOneHeaderAndOneValueLineOfEqualFieldCounts) {
    const SnapshotPtr snapshot = loadSnapshot(hostileGame());
    ASSERT_TRUE(snapshot);
    const std::string csv = scoreboardCsv(*snapshot);
    // Fields outside quotes, counted by the commas and line ends a CSV reader sees.
    std::vector<int> fieldsPerLine{1};
    // A doubled quote inside a quoted CSV field toggles the state twice and leaves it unchanged,
    // so escaped quotes do not end the field.
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++fieldsPerLine.back();
        else if (!quoted && c == '\n')
            fieldsPerLine.push_back(1);
    }
    ASSERT_EQ(fieldsPerLine.size(), 3u);  // two lines and the empty rest after the last CR LF
    // 37 fields in both the header and the value line, matching the field count checked above.
    EXPECT_EQ(fieldsPerLine[0], 37);
    EXPECT_EQ(fieldsPerLine[1], 37);
}

TEST(GameJson, HostilePlayTextsStayTextAndKeepTheirLineBreaks) {
    const SnapshotPtr snapshot = loadSnapshot(hostileGame());
    ASSERT_TRUE(snapshot);
    const std::string json = gameJson(snapshot->model, snapshot->facts);
    EXPECT_NE(
        json.find(
            R"("text":"12:30  GOAL <script>alert(\"x\")</script>, A & B\u000d\u000asecond line")"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("highlight":true)"), std::string::npos);
    EXPECT_NE(json.find(R"("name":"O'Neil, <b>\"Jo\"")"), std::string::npos);
}

// Each team's colour and the text readable on it: the team's own colour (--colors), else the
// viewer's text colour.
TEST(WebColorsFeeds, VmixAndThePagesCarryTheTeamsColoursAndTheTextReadableOnThem) {
    const SnapshotPtr snapshot = loadSnapshot(sampleGame());
    ASSERT_TRUE(snapshot);
    struct Case {
        const char* name;
        WebColors colors;
        std::vector<std::string> vmix;
        std::vector<std::string> pages;
    };
    // A bright yellow home colour and a dark green visitor colour, so the two get opposite
    // readable text.
    WebColors own;
    own.home = "#F2C500";
    own.visitor = "#1e7a3c";
    // With no colours given, the defaults are #800000 for home and #000080 for the visitor, both
    // with white text.
    const Case cases[] = {
        {"the viewer's defaults",
         WebColors{},
         {R"("HomeColor":"#800000","HomeTextColor":"#ffffff","AwayColor":"#000080",)"
          R"("AwayTextColor":"#ffffff"}])"},
         {R"("home":"#800000","visitor":"#000080","homeReadable":"#ffffff",)"
          R"("visitorReadable":"#ffffff"})"}},
        {"the teams' own",
         own,
         {R"("HomeColor":"#F2C500","HomeTextColor":"#000000","AwayColor":"#1e7a3c",)"
          R"("AwayTextColor":"#ffffff")"},
         {R"("home":"#F2C500","visitor":"#1e7a3c","homeReadable":"#000000")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vmix = vmixJson(*snapshot, c.colors);
        for (const std::string& part : c.vmix)
            EXPECT_NE(vmix.find(part), std::string::npos) << part << "\n" << vmix;
        const std::string pages = pagesJson(*snapshot, c.colors);
        for (const std::string& part : c.pages)
            EXPECT_NE(pages.find(part), std::string::npos) << part << "\n" << pages;
    }
}

TEST(WebColorsFeeds, TheReadableTextIsBlackOrWhiteByContrast) {
    // Grey #777777 gets black text while #707070 gets white, so the cut lies between them.
    // Malformed colours such as a five-digit hex, a colour name or bad hex digits all fall back to
    // white.
    const std::pair<const char*, const char*> cases[] = {
        {"#ffffff", "#000000"}, {"#000000", "#ffffff"}, {"#ffd400", "#000000"},
        {"#000080", "#ffffff"}, {"#777777", "#000000"}, {"#707070", "#ffffff"},
        {"#12345", "#ffffff"},  {"navy", "#ffffff"},    {"#gg0000", "#ffffff"}};
    for (const auto& [color, readable] : cases)
        EXPECT_EQ(readableTextColor(color), readable) << color;
}

TEST(PagesJson, CarriesTheBandThePagesAndThePlaysOfEveryPeriod) {
    const SnapshotPtr snapshot = loadSnapshot(sampleGame());
    ASSERT_TRUE(snapshot);
    WebColors colors;
    // Only the home text colour is set, and it must pass into the pages JSON unchanged.
    colors.homeText = "#102030";
    const std::string json = pagesJson(*snapshot, colors);
    for (const char* part :
         {R"("seq":1,)", R"("homeText":"#102030")", R"("id":"summary")",
          R"("label":" 1st Period ")", R"("label":" 2nd Period ")", R"("marked":"plays")",
          R"("visitor":"RVB")", R"("players":"V","marked":"none")",
          R"("players":"H","marked":"none")"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part;
    }
}

// withFiles chooses between the season and career files read here and an empty set; found is the
// value playerJson is expected to report.
struct PlayerCase {
    const char* name;
    int team;
    const char* uni;
    bool withFiles;
    bool found;
    std::vector<std::string> present;
};

// The cases cover a field player, a goalie, the season and career columns that the files add, and
// a uniform missing from the roster.
const PlayerCase kPlayers[] = {
    {"game only",
     kHome,
     "9",
     false,
     true,
     {R"("team":"H","uni":"9","caption":"#9 - Ann Lee")", R"("Game       3   1      7)",
      R"("playsLabel":"Plays involving #9 - Ann Lee")",
      R"("tables":[{"heading":"Player","spans":["Game"],"rows":[["Goals","3"],["Assists","1"],)"
      R"(["Points","7"],["Shots","6"],["Shot%",".500"],["Shots on goal","4"],["SOG%",".750"],)",
      R"(["Penalty kicks","0-0"]]}],)",
      R"("periods":[{"period":"1st","plays":["19:33  Shot by HOL Ann Lee, SAVE Dorn, Pia.",)",
      R"({"period":"2nd","plays":["50:12  GOAL by HOL Ann Lee, unassisted,)"}},
    {"a goalie",
     kHome,
     "00",
     false,
     true,
     {R"({"heading":"Goalie","spans":["Game"],"rows":[["Games played","1"],["Minutes","90:00"],)"
      R"(["Goals against","0"],)",
      R"(["Saves","5"],["Record",""],["Shutouts",""]]})"}},
    {"with season and career",
     kHome,
     "9",
     true,
     true,
     {R"("Season     8   3     19)", R"("Career    21  11     53)",
      R"("spans":["Game","Season","Career"],"rows":[["Goals","3","8","21"],)"
      R"(["Assists","1","3","11"],["Points","7","19","53"],)"}},
    {"no such uniform",
     kHome,
     "77",
     false,
     false,
     {R"("message":"Could not locate team=1 uni=77")"}},
};

TEST(PlayerJson, ThePlayerWindowsTextsOrWhyThereAreNone) {
    const SnapshotPtr snapshot = loadSnapshot(sampleGame());
    ASSERT_TRUE(snapshot);
    PlayerStatPaths paths;
    paths.season[kHome] = KELVO_SOURCE_DIR "/samples/hseas.xml";
    paths.career[kHome] = KELVO_SOURCE_DIR "/samples/hcar.xml";
    const std::shared_ptr<PlayerStatFiles> files = readPlayerStatFiles(paths, nullptr);
    const PlayerStatFiles none;
    for (const PlayerCase& c : kPlayers) {
        SCOPED_TRACE(c.name);
        // Starts found at the opposite of the expected value, so the check below passes only if
        // playerJson actually sets it.
        bool found = !c.found;
        const std::string json =
            playerJson(*snapshot, c.withFiles ? *files : none, c.team, c.uni, found);
        EXPECT_EQ(found, c.found);
        for (const std::string& part : c.present)
            EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

// The web view composes from a copy of the desktop's readers, while the desktop goes on reading
// into its own.
TEST(PlayerStatFiles, ACopyHoldsTheFilesAsReadAndKeepsThemThroughLaterReads) {
    SeasonReader season;
    CareerReader career;
    // readSeasonFile reports success, while readCareerFile's result is not checked; the counts
    // below show whether either read took effect.
    ASSERT_TRUE(season.readSeasonFile(kHome, KELVO_SOURCE_DIR "/samples/hseas.xml"));
    career.readCareerFile(kHome, KELVO_SOURCE_DIR "/samples/hcar.xml");
    const PlayerStatFiles copy{season, career};
    PlayerStatPaths paths;
    paths.season[kHome] = KELVO_SOURCE_DIR "/samples/hseas.xml";
    paths.career[kHome] = KELVO_SOURCE_DIR "/samples/hcar.xml";
    const std::shared_ptr<PlayerStatFiles> read = readPlayerStatFiles(paths, nullptr);
    // The counts of a fresh read serve as the reference the copy must match.
    const std::size_t players = read->season.seasonPlayers(kHome).count();
    const std::size_t totals = read->career.careerTotals(kHome).count();
    ASSERT_GT(players, 0u);
    ASSERT_GT(totals, 0u);
    EXPECT_EQ(copy.season.seasonPlayers(kHome).count(), players);
    EXPECT_EQ(copy.career.careerTotals(kHome).count(), totals);
    EXPECT_EQ(nameKeyOf(copy.season.seasonPlayers(kHome)[0]),
              nameKeyOf(read->season.seasonPlayers(kHome)[0]));

    // Reading a missing file empties the original season reader, as the next line shows, yet the
    // copy made earlier keeps its players and totals.
    EXPECT_FALSE(season.readSeasonFile(kHome, KELVO_SOURCE_DIR "/samples/missing.xml"));
    career.readCareerFile(kHome, KELVO_SOURCE_DIR "/samples/missing.xml");
    EXPECT_EQ(season.seasonPlayers(kHome).count(), 0u);
    EXPECT_EQ(copy.season.seasonPlayers(kHome).count(), players);
    EXPECT_EQ(copy.career.careerTotals(kHome).count(), totals);
}

}  // namespace
}  // namespace kelvo
