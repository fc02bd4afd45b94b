/*
 * Loads the sample game file through the reader rig, whole and cut short at many byte offsets. The
 * whole file must load true and every prefix must load false, while a file cut just after its last
 * play still leaves everything before the cut in the model. The fixture keeps the file's bytes and
 * writes each prefix into the rig's directory before loading it. Its helpers count named roster
 * lines and play entries across all periods, and check the rosters, goals, penalties, goalkeeper
 * changes and plays the sample holds.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "game/game_reader.h"
#include "game/text_utils.h"
#include "reader_rig.h"

namespace kelvo {
namespace {

const std::string kSample = std::string(KELVO_SOURCE_DIR) + "/samples/sogame.xml";

class SampleGameTest : public test::ReaderRig {
protected:
    std::string bytes = test::readBytes(kSample);

    // Every prefix is written to the same cut.xml, replacing the one before, and then loaded.
    bool loadPrefix(std::size_t size) {
        const std::string_view prefix = std::string_view(bytes).substr(0, size);
        return static_cast<bool>(reader.loadGame(dir.write("cut.xml", prefix)));
    }

    int rosterSize(int team) const {
        int named = 0;
        // Roster lines with a blank name are empty slots and are not counted.
        for (const StatLine& line : model.players[team]) named += isBlank(line.name.view()) ? 0 : 1;
        return named;
    }

    std::size_t entryCount() const {
        std::size_t n = 0;
        for (const auto& list : model.periodPlays) n += list.size();
        return n;
    }

    void expectRostersGoalsAndPlays() {
        EXPECT_EQ(rosterSize(kVisitor), 25);
        EXPECT_EQ(rosterSize(kHome), 21);
        ASSERT_EQ(model.scores.count(), 7);
        const ScoreEntry& first = model.scores[1];
        EXPECT_EQ(first.vh, kHome);
        EXPECT_EQ(first.prd, 1);
        EXPECT_EQ(first.time.minutes, 29);
        EXPECT_EQ(first.time.seconds, 23);
        EXPECT_EQ(first.scorerUni.str(), model.uniByName(kHome, "Ann Lee"));
        EXPECT_FALSE(first.scorerUni.empty());
        EXPECT_EQ(model.pens.count(), 6);
        EXPECT_EQ(model.goalieChanges.count(), 2);
        // 129 plays, 3 comments and 7 running-score entries all sit in the period play lists.
        EXPECT_EQ(entryCount(), 129u + 3u + 7u);  // plays, comments, running scores
    }
};

TEST_F(SampleGameTest, LoadsComplete) {
    ASSERT_TRUE(reader.loadGame(kSample));
    EXPECT_EQ(model.periods[kHome].goals, (PeriodRow{7, 2, 5, 0, 0, 0, 0}));
    expectRostersGoalsAndPlays();
}

// The cut falls right after the last "</play>". The load reports false, but the rosters, goals and
// plays before the cut are all in the model.
TEST_F(SampleGameTest, CutAfterTheLastPlayLoadsFalseWithWhatCameBefore) {
    const std::size_t lastPlay = bytes.rfind("</play>");
    ASSERT_NE(lastPlay, std::string::npos);
    EXPECT_FALSE(loadPrefix(lastPlay + std::string_view("</play>").size()));
    expectRostersGoalsAndPlays();
}

// Every cut at a tag boundary and at a few thousand other places loads false without harm.
TEST_F(SampleGameTest, EveryCutLoadsFalse) {
    std::set<std::size_t> cuts;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '>') cuts.insert(i + 1);
    // A fixed seed gives the same thousand random cuts on every run.
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::size_t> offset(0, bytes.size() - 1);
    for (int i = 0; i < 1000; ++i) cuts.insert(offset(random));
    reader.setWorkCopyPath("");  // the copy is not what this test is about
    const std::size_t rootEnd = bytes.rfind("</sogame>");
    for (const std::size_t cut : cuts) {
        // A prefix that reaches the end of the root's closing tag holds the whole document, so it
        // is left out of the cuts that must fail.
        if (cut >= rootEnd + std::string_view("</sogame>").size()) continue;
        ASSERT_FALSE(loadPrefix(cut)) << "cut at " << cut;
    }
    // The whole file must still load true after all the failed loads through the same reader.
    EXPECT_TRUE(loadPrefix(bytes.size()));
}

}  // namespace
}  // namespace kelvo
