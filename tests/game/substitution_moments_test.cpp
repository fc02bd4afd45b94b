#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_reader.h"
#include "game/moments.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

// A game read from its text, with the facts and the timeline moments are told from.
struct LoadedGame {
    GameModel model;
    GameFacts facts;
    Timeline timeline;

    explicit LoadedGame(const std::string& text) {
        const test::TempDir dir;
        GameReader reader(model, {});
        EXPECT_TRUE(reader.loadGame(dir.write("game.xml", text)));
        facts = GameFacts(model);
        timeline = timelineOf(model, lineupsOf(model));
    }

    FactsOf told() const { return {model, facts, timeline}; }
};

std::string fixtureText() {
    std::ifstream in(std::string(KELVO_TEST_DATA) + "/lineups_marked.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture without the plays of the given numbers, as the file stood before they were written.
std::string withoutPlays(std::string text, const std::vector<int>& numbers) {
    for (int number : numbers) {
        const std::size_t at = text.find("number=\"" + std::to_string(number) + "\" team=");
        const std::size_t start = text.rfind("<play", at);
        const std::size_t end = text.find("</play>", at) + std::string("</play>").size();
        text.erase(start, end - start);
    }
    return text;
}

struct ExpectedSub {
    int team;
    const char* minute;
    const char* onUni;
    const char* on;
    const char* offUni;
    const char* off;
};

// A substitution in the timeline after the rewrite and not before is a moment, named as the
// game's facts name its players; one the roster does not know keeps the play's text.
TEST(SubstitutionMomentsTest, NewSubstitutionsOfTheTimeline) {
    const struct Case {
        const char* name;
        std::vector<int> playsBefore;  // missing before the rewrite
        std::vector<int> playsAfter;   // missing after it
        std::vector<ExpectedSub> moments;
    } kCases[] = {
        {"two in one rewrite, a goalkeeper change among them",
         {8, 9},
         {},
         {{kVisitor, "61'", "12", "Noor Verhoef", "5", "Lia Santos"},
          {kVisitor, "63'", "30", "Gale Moss", "1", "Pia Dorn"}}},
        {"one naming nobody on the roster, then one with uniforms",
         {11, 12},
         {},
         {{kHome, "76'", "", "Zoe Nobody", "", "Ann Nowhere"},
          {kHome, "81'", "18", "Bea Lund", "10", "Ivy Marsh"}}},
        {"nothing new", {}, {}, {}},
        {"one taken back", {}, {12}, {}},
    };
    const std::string text = fixtureText();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const LoadedGame before(withoutPlays(text, c.playsBefore));
        const LoadedGame after(withoutPlays(text, c.playsAfter));
        const std::vector<Moment> moments = momentsBetween(before.told(), after.told(), 7);
        ASSERT_EQ(moments.size(), c.moments.size());
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const Moment& m = moments[i];
            const ExpectedSub& want = c.moments[i];
            EXPECT_EQ(m.type, MomentType::Substitution);
            EXPECT_STREQ(momentTypeName(m.type), "substitution");
            EXPECT_EQ(m.seq, 7u);
            EXPECT_EQ(m.team, want.team);
            EXPECT_EQ(m.periodName, "2nd");
            EXPECT_EQ(m.minute, want.minute);
            ASSERT_TRUE(m.player && m.off);
            EXPECT_EQ(m.player->uni, want.onUni);
            EXPECT_EQ(m.player->name, want.on);
            EXPECT_EQ(m.off->uni, want.offUni);
            EXPECT_EQ(m.off->name, want.off);
            EXPECT_NE(m.text.find(" for "), std::string::npos) << m.text;
        }
    }
}

}  // namespace
}  // namespace kelvo
