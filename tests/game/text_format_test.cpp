/*
 * Checks that printfText returns a formatted std::string and appendf appends one. Neither caps the
 * length: a 300-character argument comes through whole, alongside widths and long conversions.
 */
#include "game/text_format.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(TextFormat, FormatsTextsOfAnyLength) {
    const std::string longName(300, 'x');
    EXPECT_EQ(printfText("%-3s|%3i", "OT", 7), "OT |  7");
    EXPECT_EQ(printfText("%s", ""), "");
    EXPECT_EQ(printfText("<%s>", longName.c_str()), "<" + longName + ">");
    std::string text = "Notes:";
    appendf(text, "\r%s", longName.c_str());
    appendf(text, " %ld", 1234L);
    EXPECT_EQ(text, "Notes:\r" + longName + " 1234");
}

}  // namespace
}  // namespace kelvo
