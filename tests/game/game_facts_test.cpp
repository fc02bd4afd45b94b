/*
 * Tests how GameFacts derives display facts from a loaded GameModel: names in natural order and
 * their surnames, each goal's scorer, assists, clock, fan minute and running score, cards, notes,
 * caption, and which statistics are kept. The loaded helper reads two sample games through
 * GameReader, one in UTF-8 and one in Windows-1252. The facts keep whole the text that the model
 * cuts short and hold it as UTF-8. person looks up a side's player by uniform or by name.
 */
#include "game/game_facts.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_reader.h"

namespace kelvo {
namespace {

TEST(GameFactsNames, NaturalOrderAndSurname) {
    const struct {
        const char* written;
        const char* name;
        const char* surname;
    } cases[] = {
        {"Marsh, Owen", "Owen Marsh", "Marsh"},
        {"PELLING, Nora", "Nora Pelling", "Pelling"},
        {"Ann Lee", "Ann Lee", "Lee"},
        {"ANN LEE", "Ann Lee", "Lee"},
        {"PELLING, NORA", "Nora Pelling", "Pelling"},
        {"  Marsh ,  Owen  ", "Owen Marsh", "Marsh"},
        {"O'DELL-SMITH, Kit", "Kit O'Dell-Smith", "O'Dell-Smith"},
        {"O\xe2\x80\x99HARA, Cara", "Cara O\xe2\x80\x99Hara", "O\xe2\x80\x99Hara"},
        {"M\xc3\x9cLLER, Jonas", "Jonas M\xc3\xbcller", "M\xc3\xbcller"},
        {"M\xc3\xbcller, Jonas", "Jonas M\xc3\xbcller", "M\xc3\xbcller"},
        {"van Dijk, Virgil", "Virgil van Dijk", "van Dijk"},
        {"McNAIR, Ross", "Ross McNAIR", "McNAIR"},  // not all capitals: left as written
        {"Pele", "Pele", "Pele"},
        {"Kay", "Kay", "Kay"},
        {"", "", ""},
    };
    // A comma swaps surname and given name, and blanks around the parts are trimmed. A part
    // written wholly in capitals is title-cased, including letters after an apostrophe or hyphen
    // and non-ASCII capitals. Mixed case is left as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(naturalName(c.written), c.name);
        EXPECT_EQ(surnameOf(c.written), c.surname);
    }
}

// Loads a game with default reader options. A failed load fails the test, but the model is still
// returned.
std::unique_ptr<GameModel> loaded(const std::string& path) {
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, {});
    EXPECT_TRUE(reader.loadGame(path)) << path;
    return model;
}

struct GoalSeen {
    const char* surname;
    const char* minute;
    int visitor;
    int home;
};

// The fans' minute of every goal: 43:12 is "44'", stoppage time "45+1'", overtime counts on.
TEST(GameFacts, GoalsOfAGoldenGoalGame) {
    const auto model = loaded(KELVO_TEST_DATA "/golden_goal.xml");
    const GameFacts facts(*model);
    const GoalSeen expected[] = {{"Marsh", "44'", 1, 0}, {"M\xc3\xbcller", "45+1'", 2, 0},
                                 {"Kerr", "61'", 3, 0},  {"Vale", "65'", 3, 1},
                                 {"Ash", "86'", 3, 2},   {"Vale", "90+3'", 3, 3},
                                 {"Kerr", "95'", 4, 3}};
    // Goals come out in file order, each with the score just after it: the visitors lead 3-0, are
    // caught at 3-3 in stoppage time, and win in overtime.
    ASSERT_EQ(facts.goals.size(), std::size(expected));
    for (std::size_t i = 0; i < facts.goals.size(); ++i) {
        SCOPED_TRACE(i);
        const GoalFacts& goal = facts.goals[i];
        EXPECT_EQ(goal.scorer.shortName, expected[i].surname);
        EXPECT_EQ(goal.minute, expected[i].minute);
        EXPECT_EQ(goal.visitorScore, expected[i].visitor);
        EXPECT_EQ(goal.homeScore, expected[i].home);
    }
    EXPECT_EQ(facts.goals[0].scorer.name, "Owen Marsh");
    EXPECT_EQ(facts.goals[0].scorer.uni, "9");
    ASSERT_EQ(facts.goals[0].assists.size(), 1u);
    EXPECT_EQ(facts.goals[0].assists[0].name, "Tom Dunn");
    EXPECT_EQ(facts.goals[0].clock, "43:12");
    // The model cuts descriptions at 83 characters; the facts keep them whole.
    EXPECT_EQ(model->scores[1].desc.size(), 83u);
    EXPECT_EQ(facts.goals[0].description,
              "Owen Marsh scores on a low shot into the middle of goal after a long run down the "
              "left wing from halfway");
    // Team names come through whole, with non-ASCII letters in UTF-8.
    EXPECT_EQ(facts.teams[kHome].name, "Z\xc3\xbcrich Lakeside Rovers");
    EXPECT_EQ(facts.location, "Seefeld Park, Z\xc3\xbcrich");
    EXPECT_EQ(facts.date, "10/03/2026");
    EXPECT_EQ(facts.start, "7:30 pm");
    // The page title's caption with the home team's whole name, which the model cuts at 20.
    EXPECT_EQ(facts.caption,
              "Ashby Wanderers vs Z\xc3\xbcrich Lakeside Rovers, 10/03/2026 at Seefeld Park, "
              "Z\xc3\xbcrich");
    ASSERT_EQ(facts.cards.size(), 2u);
    EXPECT_EQ(facts.cards[0].minute, "71'");
    EXPECT_EQ(facts.cards[1].minute, "94'");
    EXPECT_EQ(facts.cards[1].player.name, "Sam Okafor");
    EXPECT_EQ(facts.cards[1].card, "yellow");
    // This game keeps fouls, corners and offsides; the hockey game below keeps only corners, under
    // another name.
    EXPECT_TRUE(facts.keepsFouls && facts.keepsCorners && facts.keepsOffsides);
    EXPECT_EQ(facts.cornersName, "Corners");
}

TEST(GameFacts, Windows1252FieldHockeyGame) {
    const auto model = loaded(KELVO_TEST_DATA "/quarters_caps.xml");
    const GameFacts facts(*model);
    // The file's Windows-1252 text is recognised, and the facts hold it converted to UTF-8.
    EXPECT_EQ(facts.encoding, TextEncoding::kWindows1252);
    const GoalSeen expected[] = {{"Pelling", "10'", 1, 0},
                                 {"Dalton", "23'", 1, 1},
                                 {"O\xe2\x80\x99Hara", "35'", 2, 1},
                                 {"Pelling", "58'", 3, 1}};
    ASSERT_EQ(facts.goals.size(), std::size(expected));
    for (std::size_t i = 0; i < facts.goals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(facts.goals[i].scorer.shortName, expected[i].surname);
        EXPECT_EQ(facts.goals[i].minute, expected[i].minute);
    }
    EXPECT_EQ(facts.goals[2].scorer.name, "Cara O\xe2\x80\x99Hara");
    EXPECT_EQ(facts.goals[2].assists.at(0).name, "Nora Pelling");
    EXPECT_TRUE(facts.goals[0].description.starts_with("Nora Pelling\xe2\x80\x99s drag flick"));
    // As in the UTF-8 game, the description runs past the model's cut.
    EXPECT_GT(facts.goals[0].description.size(), 83u);
    // The single note arrives with its non-ASCII signs as UTF-8.
    ASSERT_EQ(facts.notes.size(), 1u);
    EXPECT_TRUE(
        facts.notes[0].starts_with("Tickets \xe2\x82\xac"
                                   "5 at the gate, programmes \xe2\x82\xac"
                                   "2; the club\xe2\x80\x99s"))
        << facts.notes[0];
    EXPECT_EQ(facts.teams[kHome].name, "Harrow Vale Hockey Club");
    EXPECT_EQ(facts.cards.at(0).player.name, "Ella Finch");
    EXPECT_TRUE(facts.keepsCorners);
    EXPECT_FALSE(facts.keepsFouls);
    EXPECT_FALSE(facts.keepsOffsides);
    EXPECT_EQ(facts.cornersName, "Penalty corners");
}

TEST(GameFacts, PersonFoundByUniformThenByNameElseAsGiven) {
    const auto model = loaded(KELVO_TEST_DATA "/golden_goal.xml");
    const GameFacts facts(*model);
    const struct {
        const char* uni;
        const char* given;
        const char* name;
        const char* uniFound;
    } cases[] = {
        {"10", "", "Eli Kerr", "10"},
        {"", "Kerr, Eli", "Eli Kerr", "10"},
        {"", "Eli Kerr", "Eli Kerr", "10"},
        {"", "KEANE, Tess", "Tess Keane", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Looks the visitors up by uniform first, then by name in either written order. Otherwise
        // it returns the given name in natural order with no uniform, and an empty name stays
        // empty.
        const PersonFacts who = facts.person(kVisitor, c.uni, c.given);
        EXPECT_EQ(who.name, c.name);
        EXPECT_EQ(who.uni, c.uniFound);
    }
}

}  // namespace
}  // namespace kelvo
