#include "pages/game_snapshot.h"

#include <gtest/gtest.h>

#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::secondHalf;

GameXml leeScored() {
    GameXml game = secondHalf("70:00");
    game.scores = R"(<score vh="H" prd="2" time="67:12" name="Ann Lee"></score>)";
    game.homeScore = 1;
    return game;
}

// Moments are what changed since the snapshot before: the first has none, and neither has the
// same bytes read again.
TEST(GameSnapshotTest, MomentsOnlyFromAChangeSinceTheSnapshotBefore) {
    const test::TempDir dir;
    const SnapshotPtr first = test::loadSnapshot(dir.write("game.xml", leeScored().text()));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->moments.empty());
    const SnapshotPtr again = test::loadSnapshot(dir.file("game.xml"), first.get());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->moments.empty());
    EXPECT_EQ(again->sequence, 2u);
}

}  // namespace
}  // namespace kelvo
