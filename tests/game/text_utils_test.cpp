/*
 * Tests BlockList, a growable list of owned zero-terminated blocks, and the free text helpers.
 * These cover in-place padding, centring and trimming, their string-returning forms, blank and
 * zero tests, toInt and decodeEntities. The in-place helpers write into the caller's buffer, so
 * inPlace gives each one a zero-filled buffer sized for the longer of the text and the width.
 */
#include "game/text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/block_list.h"

namespace kelvo {
namespace {

// Capacity starts at 0 and grows by 50, so 51 items take it to 100. addText returns 0 on success,
// while a null block is refused with 1 and leaves the count as it was. An index equal to the count
// gives nullptr, and clear also frees the capacity.
TEST(BlockList, GrowsInStepsOfFiftyAndOwnsItsBlocks) {
    BlockList list;
    EXPECT_EQ(list.capacity(), 0u);
    for (int i = 0; i < 51; ++i) ASSERT_EQ(list.addText("line " + std::to_string(i)), 0);
    EXPECT_EQ(list.capacity(), 100u);
    EXPECT_EQ(list.count(), 51u);
    EXPECT_STREQ(list.item(50), "line 50");
    EXPECT_EQ(list.item(51), nullptr);
    EXPECT_EQ(list.addBlock(nullptr, 4), 1);
    EXPECT_EQ(list.count(), 51u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
}

// Short and long texts among many others: every item keeps its bytes and its address however
// far the list grows.
TEST(BlockList, ItemsStayWhereTheyAreAsTheListGrows) {
    BlockList list;
    const std::string sizes[] = {"", "x", std::string(1023, 'a'), std::string(1025, 'b'),
                                 std::string(70000, 'c')};
    std::vector<const char*> addresses;
    // The five sizes are used in turn over 2000 additions. The capacity ends at exactly 2000
    // because 2000 is a multiple of 50.
    for (int round = 0; round < 2000; ++round) {
        const std::string& text = sizes[round % 5];
        ASSERT_EQ(list.addText(text), 0);
        // Each address is taken right after its addition, so it can be compared once the list has
        // grown well past it.
        addresses.push_back(list.item(static_cast<std::size_t>(round)));
    }
    EXPECT_EQ(list.count(), 2000u);
    EXPECT_EQ(list.capacity(), 2000u);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        ASSERT_EQ(list.item(i), addresses[i]) << i;
        ASSERT_EQ(std::string(list.item(i)), sizes[i % 5]) << i;
        // A block's size counts the terminating zero, so the empty text takes one byte.
        ASSERT_EQ(list.blockSize(i), sizes[i % 5].size() + 1) << i;
    }
}

// Runs an in-place helper on a buffer with room for the width and the terminating zero.
template <typename Helper>
std::string inPlace(std::string text, std::size_t width, Helper helper) {
    std::string buffer = text;
    // The buffer is zero-filled up to the width so that helpers writing up to the width stay
    // inside it. c_str then ends the result at the first zero.
    buffer.resize(std::max(text.size(), width) + 1, '\0');
    helper(buffer.data());
    return buffer.c_str();
}

TEST(TextHelpers, InPlaceHelpers) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    // centerIn puts (width - length) / 2 blanks in front, measuring the length without trailing
    // blanks. It leaves a text whose length reaches the width unchanged, trailing blanks included.
    // trimBoth leaves an all-blank text as it is, whereas rtrim empties it.
    const Case cases[] = {
        {"padRight cuts", inPlace("ABCDEF", 4, [](char* t) { padRight(t, 4, '.'); }), "ABCD"},
        {"padRight fills", inPlace("AB", 4, [](char* t) { padRight(t, 4, '.'); }), "AB.."},
        // (7 - 2) / 2 rounded down: two blanks, as the Play-by-play page centres its lines.
        {"centerIn short", inPlace("AB", 7, [](char* t) { centerIn(t, 7); }), "  AB"},
        {"centerIn odd room", inPlace("AB  ", 6, [](char* t) { centerIn(t, 6); }), "  AB"},
        {"centerIn too long", inPlace("ABCDEFGH", 7, [](char* t) { centerIn(t, 7); }), "ABCDEFGH"},
        {"centerIn fits with blanks", inPlace("ABCDEFG  ", 7, [](char* t) { centerIn(t, 7); }),
         "ABCDEFG  "},
        {"rtrim blanks", inPlace("   ", 3, [](char* t) { rtrim(t); }), ""},
        {"rtrim keeps leading", inPlace(" A B  ", 6, [](char* t) { rtrim(t); }), " A B"},
        {"trimBoth blanks", inPlace("   ", 3, [](char* t) { trimBoth(t); }), "   "},
        {"trimBoth both ends", inPlace("  A B ", 6, [](char* t) { trimBoth(t); }), "A B"},
        {"blankFill", inPlace("XYZ", 5, [](char* t) { blankFill(t, 5); }), "     "},
        {"centered", centered("AB", 8), "   AB"},
        {"paddedRight", paddedRight("ABCDEF", 4, '.'), "ABCD"},
        {"rtrimmed", rtrimmed("A  "), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // This must return without touching any memory.
    rtrim(nullptr);  // no text gives none
}

TEST(TextHelpers, BlankAndZeroTests) {
    EXPECT_TRUE(isBlank(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_FALSE(isBlank(" a "));
    EXPECT_FALSE(isBlank("\t"));  // only the space character is blank
    // isAllZero checks all n bytes, so a nonzero last byte counts.
    const char zeros[5] = {};
    const char notZero[5] = {0, 0, 0, 0, 1};
    EXPECT_TRUE(isAllZero(zeros, 5));
    EXPECT_FALSE(isAllZero(notZero, 5));
}

// toInt skips leading white space (including CR and LF) and one sign, then stops at the first
// non-digit. Text with no digits gives 0, and overflow clamps to the int32_t limits.
TEST(TextHelpers, ToInt) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"7", 7},
        {" 12", 12},
        {"3rd", 3},
        {"", 0},
        {"x1", 0},
        {"-4", -4},
        {"+5", 5},
        {"\r\n 8", 8},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toInt(c.text), c.value);
    }
}

// Decoded output is decoded again. For example, "&amp&#59;" first yields "&amp;" from its numeric
// reference and then "&". Numeric references take decimal or lowercase-x hex with codes 1 to 255,
// each decoded as one byte. Only the five XML names in lowercase are decoded.
TEST(DecodeEntities, Cases) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"A &amp; B &lt;C&gt;", "A & B <C>"},
        {"&#065;x", "Ax"},
        {"x &y", "x &y"},
        {"&quot;Go&quot;", "\"Go\""},
        {"&amp;lt;", "<"},
        {"&amp;quot;", "\""},
        {"&amp;amp;amp;", "&"},
        // Numeric references of any length keep the character after them.
        {"O&#39;Neil", "O'Neil"},
        {"O&#x27;Neil", "O'Neil"},
        {"O&#x4A;", "OJ"},
        {"&#0000065;", "A"},
        {"Jos&#233;", "Jos\xE9"},
        {"O&apos;Neil", "O'Neil"},
        {"&amp;#39;", "'"},
        {"&#38;lt;", "<"},
        {"&amp&#59;", "&"},
        // Codes outside 1 to 255 and malformed references stay as written.
        {"&#0;", "&#0;"},
        {"&#256;", "&#256;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#65 and", "&#65 and"},
        {"&#;&#x;&#xG1;&#X41;", "&#;&#x;&#xG1;&#X41;"},
        {"&nbsp;&AMP;", "&nbsp;&AMP;"},
        {"&&lt;;", "&<;"},
        {"a;b&", "a;b&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeEntities(c.text), c.decoded);
    }
}

}  // namespace
}  // namespace kelvo
