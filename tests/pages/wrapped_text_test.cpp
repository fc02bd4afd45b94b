/*
 * Checks WrappedText, which collects appended text and breaks it into lines no wider than a given
 * width. It cuts at the last blank that fits, drops that blank and trims blanks at the ends. The
 * helper appends each piece, wraps the text into a BlockList and copies the items into strings for
 * comparison.
 */
#include "pages/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

std::vector<std::string> wrapped(std::size_t width, std::initializer_list<const char*> parts) {
    WrappedText text(width);
    for (const char* part : parts) text.append(part);
    BlockList lines;
    text.wrap(lines);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.count(); ++i) out.emplace_back(lines.item(i));
    return out;
}

using Lines = std::vector<std::string>;

const std::string kLongPlay =
    "Long ball from the back line finds No. 9 on the right wing, who beats two defenders, "
    "cuts inside and shoots low to the far post; saved by the keeper!!";

// The text up to "two" is 73 characters, and adding " defenders," would reach 84. So the break
// falls at the blank after "two", and the remaining 76 characters form the second line.
TEST(WrappedText, BreaksAtTheLastBlankWithinTheWidth) {
    ASSERT_EQ(kLongPlay.size(), 150u);
    EXPECT_EQ(
        wrapped(80, {kLongPlay.c_str()}),
        (Lines{"Long ball from the back line finds No. 9 on the right wing, who beats two",
               "defenders, cuts inside and shoots low to the far post; saved by the keeper!!"}));
}

TEST(WrappedText, Cases) {
    const std::string x100(100, 'x');
    const std::string a80(80, 'A');
    const std::string spaced = "Goal" + std::string(90, ' ') + "Now";
    const std::string led = "  " + std::string(79, 'A') + " B";
    struct Case {
        const char* name;
        std::string text;
        Lines expected;
    };
    // In the last case the only blanks within the first 80 characters are the two leading ones.
    // The first break therefore comes after them and leaves an empty line, and the remaining 81
    // characters then break before B.
    const Case cases[] = {
        {"empty gives one empty line", "", {""}},
        {"blanks only give one empty line", "     ", {""}},
        {"short text, blanks trimmed", "  Kickoff.  ", {"Kickoff."}},
        {"a word longer than the width is cut", x100, {std::string(80, 'x'), std::string(20, 'x')}},
        {"exactly the width", a80, {a80}},
        {"the blank at the break is dropped", a80 + " B", {a80, "B"}},
        {"a run of blanks between pieces", spaced, {"Goal", "Now"}},
        {"leading blanks before a long text break off first", led, {"", std::string(79, 'A'), "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapped(80, {c.text.c_str()}), c.expected);
    }
}

TEST(WrappedText, AppendedPiecesAreJoinedUnchanged) {
    EXPECT_EQ(wrapped(10, {"one two ", "three four"}), (Lines{"one two", "three", "four"}));
    // A width of zero still yields one character per line.
    EXPECT_EQ(wrapped(0, {"ab"}), (Lines{"a", "b"}));
}

}  // namespace
}  // namespace kelvo
