/*
 * Checks the file-backed subscription store and the per-key rate limit beside it. The store keeps
 * one row per endpoint, caps rows per game and in total, and answers which subscribers want a
 * given kind of alert for a given team. Each test opens the store on a file in a fresh temporary
 * folder; reopening the same file shows what persists.
 */
#include "push/subscription_store.h"

#include <gtest/gtest.h>

#include "push/rate_limit.h"
#include "temp_dir.h"

namespace kelvo::push {
namespace {

// Key and auth are fixed text and the page path is built from the game. teams defaults to both
// teams and kinds to goals only.
Subscription subscription(const std::string& endpoint, const std::string& game,
                          unsigned teams = kVisitorBit | kHomeBit, unsigned kinds = kGoalBit) {
    return {endpoint, "key", "auth", game, teams, kinds, "/g/" + game + "/"};
}

// The first cap is per game and the second is for the whole store, as the cap test shows; both are
// far above anything these tests add.
constexpr SubscriptionStore::Caps kRoomy{100, 100};

class SubscriptionStoreTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, so the test reports the error text; the returned pointer is null
    // in that case.
    std::unique_ptr<SubscriptionStore> open() {
        std::string error;
        auto store = SubscriptionStore::open(dir_.file("subscriptions.sqlite"), error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    test::TempDir dir_;
};

// Re-adding endpoint 1 with home only replaces its teams. After reopening, a home goal matches
// both rows and a visitor goal only endpoint 2. A final, or another game, matches nothing.
TEST_F(SubscriptionStoreTest, KeepsOneRowPerEndpointAcrossARestart) {
    using Added = SubscriptionStore::Added;
    {
        auto store = open();
        EXPECT_EQ(store->add(subscription("https://a.example/1", "cup"), kRoomy), Added::kAdded);
        EXPECT_EQ(store->add(subscription("https://a.example/2", "cup"), kRoomy), Added::kAdded);
        // The same browser choosing again changes its row.
        EXPECT_EQ(store->add(subscription("https://a.example/1", "cup", kHomeBit), kRoomy),
                  Added::kChanged);
        EXPECT_EQ(store->count(), 2u);
    }
    auto store = open();
    EXPECT_EQ(store->count("cup"), 2u);
    const auto home = store->matching("cup", kGoalBit, kHomeBit);
    EXPECT_EQ(home.size(), 2u);
    const auto visitor = store->matching("cup", kGoalBit, kVisitorBit);
    ASSERT_EQ(visitor.size(), 1u);
    EXPECT_EQ(visitor[0], subscription("https://a.example/2", "cup"));
    EXPECT_TRUE(store->matching("cup", kFinalBit, kHomeBit).empty());
    EXPECT_TRUE(store->matching("league", kGoalBit, kHomeBit).empty());
}

// With caps {2, 3}, the third cup endpoint hits the per-game cap. Changing an existing row adds
// nothing. League's first endpoint fits as the third in total, and its second hits the overall
// cap.
TEST_F(SubscriptionStoreTest, HoldsNoMoreThanItsCaps) {
    using Added = SubscriptionStore::Added;
    auto store = open();
    const SubscriptionStore::Caps caps{2, 3};
    EXPECT_EQ(store->add(subscription("https://a.example/1", "cup"), caps), Added::kAdded);
    EXPECT_EQ(store->add(subscription("https://a.example/2", "cup"), caps), Added::kAdded);
    EXPECT_EQ(store->add(subscription("https://a.example/3", "cup"), caps), Added::kGameFull);
    EXPECT_EQ(store->add(subscription("https://a.example/1", "cup", kHomeBit), caps),
              Added::kChanged);
    EXPECT_EQ(store->add(subscription("https://a.example/4", "league"), caps), Added::kAdded);
    EXPECT_EQ(store->add(subscription("https://a.example/5", "league"), caps), Added::kAllFull);
    EXPECT_EQ(store->count(), 3u);
}

// Removing under the wrong game leaves the row, and a second removal reports false. With no game
// given, the endpoint goes from whichever game holds it.
TEST_F(SubscriptionStoreTest, RemovesAnEndpointOfItsGameOrWhateverTheGame) {
    auto store = open();
    store->add(subscription("https://a.example/1", "cup"), kRoomy);
    store->add(subscription("https://a.example/2", "cup"), kRoomy);
    EXPECT_FALSE(store->remove("https://a.example/1", "league"));
    EXPECT_TRUE(store->remove("https://a.example/1", "cup"));
    EXPECT_FALSE(store->remove("https://a.example/1", "cup"));
    EXPECT_TRUE(store->remove("https://a.example/2"));
    EXPECT_EQ(store->count(), 0u);
}

// Three tries pass at once per key, and the fourth is refused, while another key has its own
// three. After that, one try is earned per 1000 ms: refused at 900 ms, allowed at 1900 ms, refused
// again at 1950 ms.
TEST(RateLimit, LetsABurstThroughThenOneEveryWhile) {
    RateLimit limit(3, std::chrono::milliseconds(1000));
    const auto start = RateLimit::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.0", start));
    EXPECT_FALSE(limit.allow("10.0.0.0", start));
    EXPECT_TRUE(limit.allow("10.0.1.0", start));
    EXPECT_FALSE(limit.allow("10.0.0.0", start + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limit.allow("10.0.0.0", start + std::chrono::milliseconds(1900)));
    EXPECT_FALSE(limit.allow("10.0.0.0", start + std::chrono::milliseconds(1950)));
}

}  // namespace
}  // namespace kelvo::push
