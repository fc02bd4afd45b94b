/*
 * Tests GameReader, which parses an XML game file into the fixture's GameModel. It covers venue
 * and rules, rosters and statistics, line scores, scores and cards matched to roster names, goalie
 * changes and play-by-play lines. Each load() writes the text to game.xml and calls loadGame.
 * loadGame resets the model, parses the file, leaves a byte-for-byte work copy (1.xml by default)
 * and reports whether the file was complete, cut off or malformed. Element and attribute names
 * ignore case, values do not, and the order of attributes within an element can change what a
 * later attribute means.
 */
#include "game/game_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/text_utils.h"
#include "reader_rig.h"

namespace kelvo {
namespace {

// Wraps a body in the root element with CRLF breaks, the smallest file the reader counts as
// complete.
std::string sogame(std::string_view body) {
    return "<sogame>\r\n" + std::string(body) + "\r\n</sogame>";
}

// Rosters shared by the name-matching tests: names in "LAST, First" and "First Last" forms and the
// uniforms "00" and "TM" are all present.
const char* const kTwoTeams =
    "<team vh=\"V\" id=\"GST\" name=\"Guests\">\r\n"
    " <player uni=\"4\" name=\"DOE, Jane\"></player>\r\n"
    " <player uni=\"1\" name=\"Kit Moss\"></player>\r\n"
    "</team>\r\n"
    "<team vh=\"H\" id=\"HST\" name=\"Hosts\">\r\n"
    " <player uni=\"9\" name=\"Ann Lee\"></player>\r\n"
    " <player uni=\"7\" name=\"O'Neil, Bo\"></player>\r\n"
    " <player uni=\"00\" name=\"Cy Dunn\"></player>\r\n"
    " <player uni=\"TM\" name=\"TEAM\"></player>\r\n"
    "</team>\r\n";

class GameReaderTest : public test::ReaderRig {
protected:
    // The bool reports success; the full LoadResult is checked only where its status, offset or
    // hash matter.
    bool load(std::string_view xml) {
        return static_cast<bool>(reader.loadGame(dir.write("game.xml", xml)));
    }

    const StatLine& player(int team, int slot) const { return model.players[team][slot]; }

    std::string lineOf(const PlayEntry& entry) const {
        const char* text = model.playText(entry);
        return text == nullptr ? "<none>" : text;
    }

    // Each entry of a period as "kind vh highlight|line".
    std::vector<std::string> entries(int period) const {
        // The kind is 'p' for a play and 'c' for a comment; vh is 0 for the visitor and 1 for
        // home; "*" marks a highlight.
        std::vector<std::string> out;
        for (const PlayEntry& e : model.periodPlays[period])
            out.push_back(std::string{e.kind} + " " + std::to_string(e.vh) +
                          (e.highlight ? " * " : " - ") + lineOf(e));
        return out;
    }
};

// The attendance "1,873" reads as 1, because number parsing stops at the comma. The "&amp;" in the
// location is decoded.
TEST_F(GameReaderTest, ReadsGameInformation) {
    ASSERT_TRUE(load(sogame(
        "<venue visid=\"GST\" homeid=\"HST\" visname=\"Guests\" homename=\"Hosts\" date=\"9/1/24\" "
        "location=\"North &amp; South Field\" start=\"7:00 pm\" attend=\"1,873\" gameid=\"x\">"
        "<officials><official title=\"Referee\" name=\"Kim Moe\"/></officials>"
        "<rules prds=\"3\" minutes=\"30\" minutesot=\"10\"/><show fouls=\"0\" fhk=\"1\"/></venue>"
        "<status period=\"2\" complete=\"Y\"/>")));
    EXPECT_EQ(model.teamId(kVisitor), "GST");
    EXPECT_EQ(model.teamId(kHome), "HST");
    EXPECT_EQ(model.teamName(kVisitor), "Guests");
    EXPECT_EQ(model.teamName(kHome), "Hosts");
    EXPECT_EQ(model.venue.date, "9/1/24");
    EXPECT_EQ(model.venue.location, "North & South Field");
    EXPECT_EQ(model.venue.start, "7:00 pm");
    EXPECT_EQ(model.venue.attend, 1);
    EXPECT_EQ(model.official[0], "Kim Moe");
    EXPECT_EQ(model.rulesPrds(), 3);
    EXPECT_EQ(model.rulesMinutes(), 30);
    EXPECT_EQ(model.showFouls, 0);
    EXPECT_EQ(model.showFhk, 1);
    EXPECT_EQ(model.statusPeriod, 2);
    EXPECT_EQ(reader.sourcePath(), dir.file("game.xml"));
}

// For a team, only "V" marks the visitor, so vh="v" fills the home team. For a play, only "H" is
// home, so "v" and "h" both give vh 0.
TEST_F(GameReaderTest, ElementAndAttributeNamesIgnoreCaseButValuesDoNot) {
    ASSERT_TRUE(
        load(sogame("<TEAM VH=\"V\" Name=\"Guests\"/><Team vh=\"v\" NAME=\"Hosts\"/>"
                    "<PLAYS><Period NUMBER=\"1\"><PLAY VH=\"v\" TEXT=\"a\"/>"
                    "<play vh=\"h\" text=\"b\"/><play vh=\"H\" text=\"c\"/></Period></PLAYS>")));
    EXPECT_EQ(model.teamName(kVisitor), "Guests");
    EXPECT_EQ(model.teamName(kHome), "Hosts");  // "v" is not 'V': the home team
    EXPECT_EQ(model.team[kHome].vh, 'v');
    // A play with no clock gets "-" padded to seven columns before its text.
    EXPECT_EQ(entries(1),
              (std::vector<std::string>{"p 0 - -      a", "p 0 - -      b", "p 1 - -      c"}));
}

TEST_F(GameReaderTest, OfficialsNeedATitleBeforeTheNameAndNotScorer) {
    // An official counts only when a title was read before the name and is not "Scorer". An empty
    // title still counts.
    ASSERT_TRUE(
        load(sogame("<official title=\"Scorer\" name=\"S1\"/><official title=\"\" name=\"A\"/>"
                    "<official name=\"N1\" title=\"Referee\"/><official name=\"N2\"/>"
                    "<official title=\"Referee\" name=\"B\"/><official title=\"x\" name=\"C\"/>"
                    "<official title=\"x\" name=\"D\"/><official title=\"x\" name=\"E\"/>"
                    "<official title=\"x\" name=\"F\"/><official title=\"x\" name=\"G\"/>"
                    "<note text=\"n1\"/><note text=\"n2\"/><note text=\"n3\"/><note text=\"n4\"/>"
                    "<note text=\"n5\"/>")));
    std::vector<std::string> officials;
    for (const auto& official : model.official) officials.push_back(official.str());
    // Six official slots hold A to F and G is dropped. Four note slots take n1 to n4 and n5 is
    // dropped.
    EXPECT_EQ(officials, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    std::vector<std::string> notes;
    for (const auto& note : model.note) notes.push_back(note.str());
    EXPECT_EQ(notes, (std::vector<std::string>{"n1", "n2", "n3", "n4"}));

    // A second load starts from reset notes, so slots 2 and 3 do not keep n3 and n4.
    ASSERT_TRUE(load(sogame("<note text=\"m1\"/><note text=\"m2\"/>")));
    EXPECT_EQ(model.note[0], "m1");
    EXPECT_EQ(model.note[1], "m2");
    EXPECT_TRUE(model.note[2].empty());
    EXPECT_TRUE(model.note[3].empty());
}

TEST_F(GameReaderTest, StatisticsLandInTotalsOrThePlayer) {
    // Team totals go to model.totals. Player statistics go to the roster slot that the player
    // element claimed, in file order.
    ASSERT_TRUE(load(sogame(
        "<team vh=\"H\"><totals><shots g=\"3\" sh=\"20\" pts=\"9\"/>"
        "<penalty count=\"2\" yellow=\"2\"/></totals>"
        "<player uni=\"9\" name=\"Ann Lee\" gp=\"257\" gs=\"1\"><shots g=\"2\" a=\"1\" sh=\"5\" "
        "sog=\"4\" ps=\"1\" psatt=\"2\"/><goaltype gw=\"1\" ua=\"2\" fg=\"1\" ot=\"1\" en=\"1\" "
        "hat=\"1\" gt=\"1\" so=\"1\"/><penalty count=\"3\" red=\"1\" yellow=\"1\" green=\"1\" "
        "fouls=\"4\"/><misc dsave=\"2\" minutes=\"90\"/></player>"
        "<player uni=\"1\" name=\"Gail Kern\"><goalie minutes=\"91:54\" ga=\"1\" saves=\"5\" "
        "sho=\"0\" pen=\"1\" sog=\"6\" savebyprd=\"3,2\" win=\"1-0-0\" loss=\"\" gp=\"1\"/>"
        "</player></team>")));
    const StatLine& totals = model.totals[kHome];
    EXPECT_EQ(totals[kShotsG], 3);
    EXPECT_EQ(totals[kShotsSh], 20);
    EXPECT_EQ(totals[kPenaltyYellow], 2);
    const StatLine& ann = player(kHome, 0);
    EXPECT_EQ(ann.uni, "9");
    EXPECT_EQ(ann.name, "Ann Lee");
    // gp is kept in 8 bits, so 257 becomes 1.
    EXPECT_EQ(ann.gp, 1);  // the low 8 bits of 257
    const std::vector<int32_t> annStats = {
        ann[kShotsG],        ann[kShotsA],       ann[kShotsSh],      ann[kShotsSog],
        ann[kShotsPs],       ann[kShotsPsatt],   ann[kGoaltypeGw],   ann[kGoaltypeUa],
        ann[kGoaltypeFg],    ann[kGoaltypeOt],   ann[kGoaltypeEn],   ann[kGoaltypeHat],
        ann[kGoaltypeGt],    ann[kGoaltypeSo],   ann[kPenaltyCount], ann[kPenaltyRed],
        ann[kPenaltyYellow], ann[kPenaltyGreen], ann[kPenaltyFouls], ann[kMiscDsave]};
    EXPECT_EQ(annStats,
              (std::vector<int32_t>{2, 1, 5, 4, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 4, 2}));
    const StatLine& gail = player(kHome, 1);
    const std::vector<int32_t> gailStats = {
        gail[kGoalieMinutes], gail[kGoalieSeconds], gail[kGoalieGa],  gail[kGoalieSaves],
        gail[kGoalieSho],     gail[kGoaliePen],     gail[kGoalieSog], gail.stat[44],
        gail.stat[45],        gail.stat[46],        gail[kGoalieWin], gail[kGoalieLoss],
        gail[kGoalieTie]};
    // The goalie minutes "91:54" split into minutes 91 and seconds 54, and savebyprd "3,2" lands
    // in stat 44 and 45.
    EXPECT_EQ(gailStats, (std::vector<int32_t>{91, 54, 1, 5, 0, 1, 6, 3, 2, 0, 1, 1, 0}));
}

TEST_F(GameReaderTest, SelfClosingPlayerKeepsTheSlot) {
    // A self-closing player does not move on to the next slot, so "Second" overwrites "First" in
    // slot 0.
    ASSERT_TRUE(
        load(sogame("<team vh=\"V\"><player uni=\"3\" name=\"First\"/>"
                    "<player uni=\"5\" name=\"Second\"></player>"
                    "<player uni=\"6\" name=\"Third\"></player></team>")));
    EXPECT_EQ(player(kVisitor, 0).name, "Second");
    EXPECT_EQ(player(kVisitor, 1).name, "Third");
}

TEST_F(GameReaderTest, LineScoreAndPeriods) {
    // This element repeats score on the first lineprd (8, then 2) and has lineprd prd values
    // outside 1 to 6.
    ASSERT_TRUE(load(sogame(
        "<team vh=\"H\"><linescore periods=\"0\" line=\"1,1,9\" score=\"3\" shotline=\"4, 5\" "
        "shots=\"9\"><lineprd score=\"8\" prd=\"1\" score=\"2\" shots=\"10\" saves=\"3\" "
        "fouls=\"5\" corners=\"4\" offsides=\"1\"/><lineprd prd=\"2\" score=\"5\" shots=\"12\" "
        "saves=\"2\" fouls=\"6\" corners=\"1\" offsides=\"2\"/><lineprd prd=\"7\" score=\"40\"/>"
        "<lineprd prd=\"0\" score=\"50\"/></linescore></team>")));
    const TeamPeriods& home = model.periods[kHome];
    // lineprd values replace the line list for their periods: 2 and 5 replace 1 and 1, and the
    // list's 9 stays in period 3. Column 0 holds the sum of the lineprd values that were kept, 2 +
    // 5 = 7, not the score attribute 3. Periods 7 and 0 are dropped, and the later of the two
    // score attributes wins.
    EXPECT_EQ(home.goals, (PeriodRow{7, 2, 5, 9, 0, 0, 0}));
    EXPECT_EQ(home.shots, (PeriodRow{22, 10, 12, 0, 0, 0, 0}));
    EXPECT_EQ(home.saves, (PeriodRow{5, 3, 2, 0, 0, 0, 0}));
    EXPECT_EQ(home.fouls, (PeriodRow{11, 5, 6, 0, 0, 0, 0}));
    EXPECT_EQ(home.corners, (PeriodRow{5, 4, 1, 0, 0, 0, 0}));
    EXPECT_EQ(home.offsides, (PeriodRow{3, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(model.periods[kVisitor].goals, PeriodRow{});
    EXPECT_EQ(model.statusPeriod, 1);  // periods below 1 count as 1
    // periods="0" counts as one period.
    EXPECT_EQ(model.periodCount, 1);
}

TEST_F(GameReaderTest, ValueForms) {
    struct Case {
        const char* line;
        PeriodRow goals;
    };
    // A list value must follow a comma directly, though leading blanks are skipped; any other
    // character ends the list. So "3 ,4" keeps only 3 and "x,4" keeps nothing. Column 0 stays 0
    // when only the line list is given.
    const Case lists[] = {
        {"11,8", {0, 11, 8, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7", {0, 1, 2, 3, 4, 5, 6}},  // a seventh value has no period
        {"3 ,4", {0, 3, 0, 0, 0, 0, 0}},
        {" 3, 4", {0, 3, 4, 0, 0, 0, 0}},
        {"x,4", {}},
        {"", {}},
    };
    for (const Case& c : lists) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(load(
            sogame("<team vh=\"V\"><linescore line=\"" + std::string(c.line) + "\"/></team>")));
        EXPECT_EQ(model.periods[kVisitor].goals, c.goals);
        EXPECT_EQ(model.periods[kVisitor].shots, PeriodRow{});
    }
    struct ClockCase {
        const char* text;
        int32_t minutes, seconds;
    };
    // A clock reads minutes, then seconds after a colon, each number ending at the first
    // non-digit. ":30" has no minutes, so nothing is read; in "9 :30" the blank ends the reading
    // before the colon.
    const ClockCase clocks[] = {{"29:23", 29, 23}, {"45", 45, 0},  {":30", 0, 0},
                                {"", 0, 0},        {"2:5x", 2, 5}, {"9 :30", 9, 0}};
    for (const ClockCase& c : clocks) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(load(sogame("<score vh=\"H\" time=\"" + std::string(c.text) + "\"/>")));
        EXPECT_EQ(model.scores[1].time.minutes, c.minutes);
        EXPECT_EQ(model.scores[1].time.seconds, c.seconds);
    }
}

TEST_F(GameReaderTest, SavesByPeriod) {
    struct Case {
        const char* value;
        // stat[44..51] are periods 1 to 8 and stat[52] holds goalie.pen; pen is 7 here so any
        // spill past period 8 would show.
        std::vector<int32_t> saves;  // periods 1 to 8, then goalie.pen beside them
    };
    // Unlike the line list, text after a number up to the next comma is skipped. An empty value
    // ends the list, and values past the eighth are dropped.
    const Case cases[] = {
        {"6,2", {6, 2, 0, 0, 0, 0, 0, 0, 7}},
        {"6,,2", {6, 0, 0, 0, 0, 0, 0, 0, 7}},
        {" 6 x, 2", {6, 2, 0, 0, 0, 0, 0, 0, 7}},
        {"1,2,3,4,5,6,7,8,9,10", {1, 2, 3, 4, 5, 6, 7, 8, 7}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(load(sogame("<team vh=\"V\"><player uni=\"1\"><goalie pen=\"7\" savebyprd=\"" +
                                std::string(c.value) + "\"/></player></team>")));
        const StatLine& goalie = player(kVisitor, 0);
        EXPECT_EQ(std::vector<int32_t>(goalie.stat.begin() + 44, goalie.stat.begin() + 53),
                  c.saves);
    }
}

TEST_F(GameReaderTest, GoalsAndCautionsFindTheirPlayers) {
    // Names are looked up in the roster of the vh already read; "&apos;" and "&amp;" are decoded.
    ASSERT_TRUE(load(sogame(
        std::string(kTwoTeams) +
        "<scores><score vh=\"H\" prd=\"1\" time=\"2:55\" name=\"Ann Lee\" assist1=\"Bo "
        "O&apos;Neil\" "
        "assist2=\"CY DUNN\" type=\"PS\" seasong=\"6\" seasona1=\"4\" seasona2=\"2\" "
        "desc=\"Low &amp; hard\" number=\"1\"/>"
        "<score vh=\"V\" name=\"Jane Doe\" assist1=\"Nobody\" type=\"SO\"/>"
        "<score name=\"Ann Lee\" vh=\"H\"/><score vh=\"H\" name=\"\" type=\"ps\"/></scores>"
        "<penalties><pen vh=\"V\" prd=\"2\" time=\"70:20\" name=\"Doe, Jane\" type=\"YELLOW\"/>"
        "<pen vh=\"H\" name=\"ann lee\" type=\"RED\"/><pen vh=\"H\" type=\"GREEN\"/>"
        "<pen vh=\"H\" name=\"Zed\" type=\"Red\"/></penalties>")));
    ASSERT_EQ(model.scores.count(), 4);
    const ScoreEntry& first = model.scores[1];
    EXPECT_EQ(first.vh, kHome);
    EXPECT_EQ(first.prd, 1);
    EXPECT_EQ(first.time.minutes, 2);
    EXPECT_EQ(first.time.seconds, 55);
    EXPECT_EQ(first.scorerUni, "9");
    EXPECT_EQ(first.assist1Uni, "7");   // by match key: "Bo O'Neil" is "O'Neil, Bo"
    EXPECT_EQ(first.assist2Uni, "00");  // by match key: case differs
    // Type names match case-sensitively: "PS" gives kScoreTypePs, and the fourth score's "ps"
    // gives 0.
    EXPECT_EQ(first.type, kScoreTypePs);
    EXPECT_EQ(first.seasong, 6);
    EXPECT_EQ(first.seasona1, 4);
    EXPECT_EQ(first.seasona2, 2);
    EXPECT_EQ(first.desc, "Low & hard");
    const ScoreEntry& second = model.scores[2];
    EXPECT_EQ(second.scorerUni, "4");  // "Jane Doe" for the roster's "DOE, Jane"
    EXPECT_TRUE(second.assist1Uni.empty());
    EXPECT_EQ(second.type, kScoreTypeSo);
    EXPECT_TRUE(model.scores[3].scorerUni.empty());  // the name came before vh: visitor roster
    EXPECT_TRUE(model.scores[4].scorerUni.empty());
    EXPECT_EQ(model.scores[4].type, 0);

    // Card types match case-sensitively too, so "Red" gives type 0 while "RED" gives kPenRed; "ann
    // lee" still finds uniform 9 by match key.
    ASSERT_EQ(model.pens.count(), 4);
    EXPECT_EQ(model.pens[1].vh, kVisitor);
    EXPECT_EQ(model.pens[1].prd, 2);
    EXPECT_EQ(model.pens[1].time.minutes, 70);
    EXPECT_EQ(model.pens[1].uni, "4");
    EXPECT_EQ(model.pens[1].type, kPenYellow);
    EXPECT_EQ(model.pens[2].uni, "9");
    EXPECT_EQ(model.pens[2].type, kPenRed);
    EXPECT_TRUE(model.pens[3].uni.empty());  // a team card without a name
    EXPECT_EQ(model.pens[3].type, kPenGreen);
    EXPECT_TRUE(model.pens[4].uni.empty());
    EXPECT_EQ(model.pens[4].type, 0);
}

TEST_F(GameReaderTest, ExactNameWinsOverAnEarlierMatchingKey) {
    // Slot 0's "LEE, Ann" has the same match key as "Ann Lee" and comes first.
    ASSERT_TRUE(
        load(sogame("<team vh=\"H\"><player uni=\"2\" name=\"LEE, Ann\"></player>"
                    "<player uni=\"9\" name=\"Ann Lee\"></player></team>"
                    "<score vh=\"H\" name=\"Ann Lee\"/><score vh=\"H\" name=\"ANN LEE\"/>")));
    // "Ann Lee" matches slot 1 exactly, so that slot wins over the earlier key match. "ANN LEE"
    // matches only by key and takes the first slot with that key, uniform 2.
    EXPECT_EQ(model.scores[1].scorerUni, "9");
    EXPECT_EQ(model.scores[2].scorerUni, "2");
}

TEST_F(GameReaderTest, GoalieChangesClaimSlotsAndNumberTheGoalies) {
    ASSERT_TRUE(load(sogame(
        std::string(kTwoTeams) +
        "<goaliechanges><goaliechange vh=\"H\" prd=\"1\" time=\"00:00\" uni=\"00\" name=\"x\"/>"
        "<goaliechange vh=\"V\" prd=\"1\" time=\"0:00\" uni=\"1\"/>"
        "<goaliechange vh=\"H\" prd=\"2\" time=\"60:12\" uni=\"31\"/>"
        "<goaliechange vh=\"H\" prd=\"2\" time=\"80:00\" uni=\"00\"/></goaliechanges>")));
    ASSERT_EQ(model.goalieChanges.count(), 4);
    const GoalieChangeEntry& third = model.goalieChanges[3];
    EXPECT_EQ(third.vh, kHome);
    EXPECT_EQ(third.uni, "31");
    EXPECT_EQ(third.prd, 2);
    EXPECT_EQ(third.time.minutes, 60);
    EXPECT_EQ(third.time.seconds, 12);
    EXPECT_EQ(player(kHome, 2)[kGoalieOrder], 1);  // "00", kept from the first change
    EXPECT_EQ(player(kVisitor, 1)[kGoalieOrder], 2);
    // "31" is not on the home roster, so it claims slot 4, the first blank slot after the four
    // listed players.
    EXPECT_EQ(player(kHome, 4).uni, "31");  // claimed, with no name
    EXPECT_TRUE(isBlank(player(kHome, 4).name.view()));
    EXPECT_EQ(player(kHome, 4)[kGoalieOrder], 3);
}

TEST_F(GameReaderTest, PlayByPlayLines) {
    ASSERT_TRUE(
        load(sogame("<team vh=\"V\" name=\"Guests\"/><team vh=\"H\" name=\"Hosts\"/>"
                    "<plays format=\"x\"><comment text=\"Before kickoff\"/>"
                    "<period number=\"1\" clock=\"45:00\">"
                    "<play number=\"5\" vh=\"H\" team=\"HOS\" clock=\"01:58\" action=\"YC\" "
                    "text=\"Yellow card on HOS No. 9.\"/>"
                    "<play vh=\"V\" action=\"MSG\" text=\"Play originated off of throw-in\"/>"
                    "<play vh=\"H\" action=\"FOUL\" text=\"Foul on HOS No. 4.\"/>"
                    "<play vh=\"H\" clock=\"29:23\" action=\"GOAL\" text=\"GOAL by Ann Lee.\"/>"
                    "<play clock=\"30:00\" text=\"*Long clock 123:45 &amp; more\"/>"
                    "<play text=\"late\" clock=\"31:00\" action=\"MSG\"/>"
                    "<currentscore vscore=\"0\" hscore=\"1\"/><currentscore/>"
                    "<currentscore vscore=\"3\" hscore=\"1\"/>"
                    "<comment text=\"two\" other=\"x\" text=\"lines\"/>"
                    "</period></plays>")));
    EXPECT_EQ(entries(0), (std::vector<std::string>{"c 0 - Before kickoff"}));
    // MSG before the text makes a comment with no clock column. MSG after the text, as in "late",
    // changes only the kind, so the clock column is already there. GOAL, or a leading "*" (which
    // is removed), marks a highlight. A currentscore puts the leading team first, with home first
    // on a tie. Of two text attributes, the last one wins.
    EXPECT_EQ(entries(1), (std::vector<std::string>{
                              "p 1 - 01:58  Yellow card on HOS No. 9.",
                              "c 0 - Play originated off of throw-in",
                              "p 1 - -      Foul on HOS No. 4.",
                              "p 1 * 29:23  GOAL by Ann Lee.",
                              "p 0 * 30:00  Long clock 123:45 & more",
                              "c 0 - -      late",
                              "c 0 - Hosts 1, Guests 0",
                              "c 0 - Hosts 0, Guests 0",
                              "c 0 - Guests 3, Hosts 1",
                              "c 0 - lines",
                          }));
    // Twelve lines: each text attribute adds a line, so the replaced "two" still sits at index 10.
    EXPECT_EQ(model.playLines.count(), 12u);
    EXPECT_STREQ(model.playLines.item(10), "two");
}

TEST_F(GameReaderTest, EntriesWithoutTextHaveNoLine) {
    // An empty comment and a play with no text still get entries, with line kNoLine, and playText
    // returns nullptr for them.
    ASSERT_TRUE(
        load(sogame("<plays><period number=\"1\"><play clock=\"0:00\" text=\"Kickoff\"/>"
                    "<comment/></period><period number=\"2\">"
                    "<play clock=\"90:00\" text=\"End of the game.\"/>"
                    "<play vh=\"H\" action=\"SUB\"/></period></plays>")));
    ASSERT_EQ(model.periodPlays[1].size(), 2u);
    EXPECT_EQ(model.periodPlays[1][1].kind, 'c');
    EXPECT_EQ(model.periodPlays[1][1].line, kNoLine);
    ASSERT_EQ(model.periodPlays[2].size(), 2u);
    EXPECT_EQ(model.periodPlays[2][1].line, kNoLine);
    EXPECT_EQ(model.playText(model.periodPlays[2][1]), nullptr);
    EXPECT_EQ(entries(2),
              (std::vector<std::string>{"p 0 - 90:00  End of the game.", "p 1 - <none>"}));
}

// The file is taken as text lines, each ending in "\r\n", whatever its own line ends are.
TEST_F(GameReaderTest, LineEndsInsideValuesArriveAsCrLf) {
    // A raw LF, CR, CRLF or LF CR inside a value becomes one CRLF per line end. A trailing raw CR
    // does too. A character reference LF alone stays a bare LF. The clock column pads to seven
    // bytes, CR and LF counted.
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"<sogame>\n<plays><play text=\"one\ntwo\"/></plays>\n</sogame>", "-      one\r\ntwo"},
        {"<sogame>\r<plays><play text=\"one\rtwo\"/></plays>\r</sogame>", "-      one\r\ntwo"},
        {"<sogame>\r\n<plays><play text=\"one\r\ntwo\"/></plays></sogame>", "-      one\r\ntwo"},
        {"<sogame><plays><play text=\"one\n\rtwo\"/></plays></sogame>", "-      one\r\n\r\ntwo"},
        {"<sogame>\n<plays><play clock='1\n2' text=\"a\nb\"/></plays></sogame>", "1\r\n2   a\r\nb"},
        {"<sogame>\n<plays><play text=\"one&#13;&#10;two\r\"/></plays></sogame>",
         "-      one\r\ntwo\r\n"},
        {"<sogame>\n<plays><play text=\"one&#10;two\"/></plays></sogame>", "-      one\ntwo"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(load(c.file)) << c.file;
        ASSERT_EQ(model.periodPlays[0].size(), 1u) << c.file;
        EXPECT_EQ(lineOf(model.periodPlays[0][0]), c.line) << c.file;
        // Each load overwrites 1.xml with the exact source bytes, whatever the line ends are.
        EXPECT_EQ(test::readBytes(dir.file("1.xml")), c.file);  // the copy keeps the file's bytes
    }
}

// A file of megabytes, given back as it is scanned, reads as a small one does: values that reach
// across the points where bytes are given back, lone line ends, the tail that makes it complete.
TEST_F(GameReaderTest, LargeFileReadsWhole) {
    // Every thousandth play gets 10000 dots and a raw LF, so long values and line ends fall across
    // the points where bytes are handed on.
    std::string body = "<plays><period number=\"1\">\n";
    const int plays = 40000;
    for (int i = 0; i < plays; ++i)
        body += "<play clock=\"" + std::to_string(i) + "\" text=\"Play " + std::to_string(i) +
                (i % 1000 == 0 ? std::string(10000, '.') + "\nmore" : std::string()) + "\"/>\n";
    const std::string xml = "<sogame>\n" + body + "</period></plays>\n</sogame>\n";
    // Being more than three steps long means the file is handed on in at least four parts.
    ASSERT_GT(xml.size(), 3 * XmlEventHandler::kPassedStep);
    const LoadResult result = reader.loadGame(dir.write("game.xml", xml));
    EXPECT_EQ(result.status, LoadResult::Status::kComplete);
    // offset is the full size, and contentHash is std::hash over every byte, so nothing was
    // skipped or read twice.
    EXPECT_EQ(result.offset, xml.size());
    EXPECT_EQ(result.contentHash, std::hash<std::string_view>{}(xml));
    EXPECT_EQ(test::readBytes(dir.file("1.xml")), xml);
    ASSERT_EQ(model.periodPlays[1].size(), static_cast<std::size_t>(plays));
    EXPECT_EQ(lineOf(model.periodPlays[1][1]), "1      Play 1");
    EXPECT_EQ(lineOf(model.periodPlays[1][39000]),
              "39000  Play 39000" + std::string(10000, '.') + "\r\nmore");
    EXPECT_EQ(lineOf(model.periodPlays[1][plays - 1]), "39999  Play 39999");
}

// A name cut to the roster's field stays whole beside it, found by uniform and name as cut
// wherever the player's line moves; two different whole names for one such pair give the cut.
TEST_F(GameReaderTest, LongNamesKeptWholeBesideTheRoster) {
    ASSERT_TRUE(
        load(sogame("<team vh=\"H\"><player uni=\"9\" name=\"Oyelaran-Stroud, Temitope\"></player>"
                    "<player uni=\"3\" name=\"Ann Lee\"></player>"
                    "<player uni=\"5\" name=\"Vanderhoeven-Bakke, Marit\"></player>"
                    "<player uni=\"5\" name=\"Vanderhoeven-Bakke, Maria\"></player></team>")));
    EXPECT_EQ(player(kHome, 0).name, "Oyelaran-Stroud, Tem");
    std::swap(model.players[kHome][0], model.players[kHome][1]);
    // The whole name is found by uniform and cut name, not by slot, so it survives the swap. A
    // name that fits is returned as it stands.
    EXPECT_EQ(model.fullName(kHome, player(kHome, 1)), "Oyelaran-Stroud, Temitope");
    EXPECT_EQ(model.fullName(kHome, player(kHome, 0)), "Ann Lee");
    // Two whole names share uniform 5 and one cut, so the cut is returned.
    EXPECT_EQ(model.fullName(kHome, player(kHome, 2)), "Vanderhoeven-Bakke, ");
    // The long names are kept per team, so asking under the visitor gives only the cut name.
    EXPECT_EQ(model.fullName(kVisitor, player(kHome, 1)), "Oyelaran-Stroud, Tem");
    ASSERT_TRUE(load(sogame(kTwoTeams)));
    // A load whose names all fit leaves no long names from before.
    EXPECT_TRUE(model.longNames[kHome].empty());
}

TEST_F(GameReaderTest, PeriodsWithoutAListAreIgnored) {
    ASSERT_TRUE(
        load(sogame("<plays><period number=\"7\"><play text=\"seven\"/>"
                    "<comment text=\"c7\"/><currentscore/></period>"
                    "<period number=\"-1\"><play text=\"minus\"/></period>"
                    "<period number=\"6\"><play text=\"six\"/></period></plays>")));
    EXPECT_EQ(model.playLines.count(), 1u);
    EXPECT_EQ(entries(6), (std::vector<std::string>{"p 0 - -      six"}));
    for (int p = 0; p < 6; ++p) EXPECT_TRUE(model.periodPlays[p].empty()) << p;
}

TEST_F(GameReaderTest, FullTablesDropTheRestAndNothingElse) {
    // 51 players, 40 scores, 50 cards and 40 goalie changes, each one more than its table takes.
    std::string body = "<team vh=\"H\"><totals><shots g=\"5\"/></totals>";
    for (int i = 0; i < 51; ++i)
        body += "<player uni=\"" + std::to_string(i) + "\" name=\"P" + std::to_string(i) +
                "\"><shots g=\"1\"/></player>";
    body += "</team>";
    for (int i = 0; i < 40; ++i) body += "<score vh=\"H\" prd=\"" + std::to_string(i) + "\"/>";
    for (int i = 0; i < 50; ++i) body += "<pen vh=\"H\" prd=\"" + std::to_string(i) + "\"/>";
    for (int i = 0; i < 40; ++i)
        body += "<goaliechange vh=\"H\" uni=\"G" + std::to_string(i) + "\"/>";
    ASSERT_TRUE(load(sogame(body)));
    // The 51st player is dropped; its shots g="1" neither reach a slot nor change the totals.
    EXPECT_EQ(player(kHome, 49).name, "P49");
    EXPECT_EQ(model.totals[kHome][kShotsG], 5);
    // The scores and goalie-change tables keep 39 entries and the card table 49, indexed from 1;
    // later entries are dropped.
    EXPECT_EQ(model.scores.count(), 39);
    EXPECT_EQ(model.scores[39].prd, 38);
    EXPECT_EQ(model.pens.count(), 49);
    EXPECT_EQ(model.pens[49].prd, 48);
    EXPECT_EQ(model.goalieChanges.count(), 39);
    EXPECT_EQ(model.goalieChanges[39].uni, "G38");
    // Overflow on the home side leaves the visitor roster blank.
    EXPECT_EQ(model.players[kVisitor][0].uni, "  ");
}

TEST_F(GameReaderTest, MissingFileResetsTheModelAndKeepsThePlays) {
    ASSERT_TRUE(load(sogame("<venue visname=\"Guests\"/><plays><play text=\"Kickoff\"/></plays>")));
    // A missing file returns false but still records the path and resets the model. Plays from the
    // last load remain, since reset() does not clear them.
    EXPECT_FALSE(reader.loadGame(dir.file("missing.xml")));
    EXPECT_EQ(reader.sourcePath(), dir.file("missing.xml"));
    EXPECT_EQ(model.teamName(kVisitor), "Visitor             ");
    EXPECT_EQ(model.teamId(kHome), "HOME    ");
    ASSERT_EQ(model.periodPlays[0].size(), 1u);
    EXPECT_EQ(lineOf(model.periodPlays[0][0]), "-      Kickoff");
}

TEST_F(GameReaderTest, CutOffOrRootlessFilesLoadFalse) {
    // A root with no end tag returns false, though what it read ("Guests") stays in the model.
    EXPECT_FALSE(load("<sogame><venue visname=\"Guests\"/>"));
    EXPECT_EQ(model.teamName(kVisitor), "Guests");
    EXPECT_FALSE(load("<venue visname=\"Guests\"/>"));
    EXPECT_FALSE(load(""));
    // The root name ignores case, so mismatched end-tag case still closes it.
    EXPECT_TRUE(load("<SOGAME></SoGame>"));
}

TEST_F(GameReaderTest, WorkCopyHoldsWhatWasRead) {
    const std::string xml = sogame("<venue visname=\"Guests\"/>");
    ASSERT_TRUE(load(xml));
    EXPECT_EQ(test::readBytes(dir.file("1.xml")), xml);
}

TEST_F(GameReaderTest, UnwritableWorkCopyStillReadsTheSource) {
    // The copy cannot be written in a folder that does not exist, yet the source is still read.
    reader.setWorkCopyPath(dir.file("no-such-folder/1.xml"));
    ASSERT_TRUE(load(sogame("<venue visname=\"Fresh\"/>")));
    EXPECT_EQ(model.teamName(kVisitor), "Fresh");

    // A folder where the copy should be: nothing older can be read in its place.
    std::filesystem::create_directory(dir.file("busy.xml"));
    // A folder at the copy path cannot be written over; the result shows the new source was read
    // and not an older copy.
    reader.setWorkCopyPath(dir.file("busy.xml"));
    ASSERT_TRUE(load(sogame("<venue visname=\"Fresher\"/>")));
    EXPECT_EQ(model.teamName(kVisitor), "Fresher");
}

// A file overwritten in place may hold the head of a new version and the tail of the old one,
// the root's end tag included: complete only when well formed to its end.
TEST_F(GameReaderTest, OnlyAFileWellFormedToItsEndIsComplete) {
    const std::string newer =
        "<sogame><venue homename=\"New\"/><team vh=\"H\"><linescore score=\"1\"/></team>"
        "</sogame>";
    const std::string older =
        "<sogame><venue homename=\"Old\"/><team vh=\"H\"><linescore score=\"0\"/></team>"
        "<plays><period number=\"1\"></period></plays></sogame>\r\n";
    struct Case {
        const char* name;
        std::string xml;
        LoadResult::Status status;
    };
    // Trailing blanks after the root are allowed. Any text, element or mismatched end tag is
    // malformed, even when a root end tag closes the file, and a file that stops early is
    // incomplete.
    const Case cases[] = {
        {"whole, blanks after it", newer + "\r\n \t\n", LoadResult::Status::kComplete},
        {"end tags in another case", "<SOGAME><Venue homename=\"A\"></VENUE></sogame>",
         LoadResult::Status::kComplete},
        {"the old tail after the new root", newer + older.substr(newer.size()),
         LoadResult::Status::kMalformed},
        {"a text after the root", newer + "me>\r\n", LoadResult::Status::kMalformed},
        {"elements that do not close in order",
         "<sogame><team vh=\"H\"><plays></team></plays></sogame>", LoadResult::Status::kMalformed},
        {"a second root", newer + "<sogame></sogame>", LoadResult::Status::kMalformed},
        {"cut off", newer.substr(0, newer.size() - 3), LoadResult::Status::kIncomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // load() writes the case's file; its result is not checked. The status comes from loading
        // the written file again.
        load(c.xml);
        EXPECT_EQ(reader.loadGame(dir.file("game.xml")).status, c.status) << c.xml;
    }
}

}  // namespace
}  // namespace kelvo
