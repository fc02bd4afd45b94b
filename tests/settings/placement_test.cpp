#include "settings/placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelvo {
namespace {

TEST(PlacementTest, FormatsFourNumbersWithoutBlanks) {
    EXPECT_EQ(formatPlacement(10, 20, 870, 640), "10,20,870,640");
    EXPECT_EQ(formatPlacement(-8, -8, 1936, 1056), "-8,-8,1936,1056");
    EXPECT_EQ(formatPlacement(Placement{INT_MIN, 0, INT_MAX, 1}), "-2147483648,0,2147483647,1");
}

TEST(PlacementTest, ParsesStoredValues) {
    struct Case {
        const char* text;
        Placement expected;
    };
    const Case cases[] = {
        {"10,20,300,400", {10, 20, 300, 400}},
        {"-8,-8,1936,1056", {-8, -8, 1936, 1056}},
        {"10,20", {10, 20, 0, 0}},  // fewer than four: the rest are 0
        {"10,20,", {10, 20, 0, 0}},
        {"7", {7, 0, 0, 0}},
        {" 5, 6,+7,8", {5, 6, 7, 8}},     // blanks before a number and a sign are read
        {"10 ,20,30,40", {10, 0, 0, 0}},  // stops where the comma should be
        {"10;20;30;40", {10, 0, 0, 0}},
        {"10,x,30,40", {10, 0, 0, 0}},
        {"1,2,3,4,5", {1, 2, 3, 4}},  // anything after the fourth is not read
        {"1,2,3,4px", {1, 2, 3, 4}},
        {"abc", {0, 0, 0, 0}},  // not blank, nothing read: all 0
        {"99999999999,-99999999999,1,1", {INT_MAX, INT_MIN, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placement = parsePlacement(c.text);
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(*placement, c.expected);
    }
}

TEST(PlacementTest, EmptyOrBlanksOnlyIsNoPlacement) {
    for (const char* text : {"", " ", "      "}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_FALSE(parsePlacement(text).has_value());
    }
}

TEST(PlacementTest, FormattedPlacementReadsBackTheSame) {
    const Placement placements[] = {{0, 0, 870, 640}, {-100, 2500, 1, 0}, {INT_MIN, INT_MAX, 5, 6}};
    for (const auto& p : placements) EXPECT_EQ(parsePlacement(formatPlacement(p)), p);
}

}  // namespace
}  // namespace kelvo
