/*
 * Tests score-card naming. It checks that card kinds and sizes round-trip through their names, and
 * that moment cards get stable file names. Snapshots load from game XML written to a temporary
 * directory. Each load can take the previous snapshot, and the tests show that only moments new
 * since that snapshot get cards. cardsSoFar lists every card of a full sample game.
 */
#include "pages/score_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_system.h"
#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

// The temp directory is removed when this returns, so the snapshot must be fully loaded from the
// file before then.
SnapshotPtr snapshotOf(const test::GameXml& game, const GameSnapshot* previous = nullptr) {
    const test::TempDir dir;
    const std::string path = dir.file("game.xml");
    EXPECT_TRUE(writeOutputFile(path, game.text()));
    return test::loadSnapshot(path, previous);
}

std::vector<std::string> namesOf(const std::vector<MomentCard>& cards) {
    std::vector<std::string> names;
    for (const MomentCard& card : cards) names.push_back(card.fileName);
    return names;
}

TEST(ScoreCardsTest, KindsAndSizesByName) {
    for (const CardKind kind : kCardKinds) EXPECT_EQ(cardKindNamed(cardKindName(kind)), kind);
    for (const CardSize size : kCardSizes) EXPECT_EQ(cardSizeNamed(cardSizeName(size)), size);
    EXPECT_EQ(cardSizeName(kLinkPreviewSize), "1200x630");
    // A size name must be width "x" height and match a listed size exactly. A missing side, an
    // unlisted size or an upper-case X is rejected.
    for (const char* wrong : {"", "1080", "1080x", "1080x1081", "x1080", "1080X1080"})
        EXPECT_FALSE(cardSizeNamed(wrong)) << wrong;
    EXPECT_FALSE(cardKindNamed("Final"));
}

// Each moment's card is named by what it shows: the goal's number and minute, the period, the
// final; stoppage time keeps its "+".
TEST(ScoreCardsTest, MomentCardsAreNamedStably) {
    // The goal is new relative to the first snapshot, so it yields one card named by goal number 1
    // and its minute.
    const SnapshotPtr before = snapshotOf(test::secondHalf("60:00"));
    ASSERT_TRUE(before);
    const SnapshotPtr goal =
        snapshotOf(test::secondHalfWith(test::kHomeGoalByLee, 0, 1), before.get());
    ASSERT_TRUE(goal);
    EXPECT_EQ(namesOf(momentCards(*goal)), std::vector<std::string>{"goal-1-68.png"});
    EXPECT_EQ(momentCards(*goal).front().request.number, 1);

    // A goal at 91:30 is in minute 92 of a 90-minute game, so its name keeps the "+" as 90+2.
    // Setting complete to "Y" adds the final card after it.
    test::GameXml late =
        test::secondHalfWith(std::string(test::kHomeGoalByLee) +
                                 R"(<score vh="V" prd="2" time="91:30" name="Jane Doe"></score>)",
                             1, 1);
    late.status = R"(period="2" clock="92:00" complete="Y")";
    const SnapshotPtr final = snapshotOf(late, goal.get());
    ASSERT_TRUE(final);
    EXPECT_EQ(namesOf(momentCards(*final)),
              (std::vector<std::string>{"goal-2-90+2.png", "final.png"}));

    // Without a previous snapshot, every card so far is listed: goals, period ends and the final,
    // ten in all.
    const SnapshotPtr sample = test::loadSnapshot(test::sampleGame());
    ASSERT_TRUE(sample);
    const std::vector<std::string> soFar = namesOf(cardsSoFar(*sample));
    ASSERT_EQ(soFar.size(), 10u);
    EXPECT_EQ(soFar.front(), "goal-1-30.png");
    EXPECT_EQ(soFar[7], "period-1.png");
    EXPECT_EQ(soFar.back(), "final.png");
}

}  // namespace
}  // namespace kelvo
