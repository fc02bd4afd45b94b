/*
 * Tests the play-by-play page. composePlays turns one period's plays into marked lines with a "
 * name Period " heading, and composePeriodButtons sets which period buttons show and fills the
 * selected period's plays. Each line starts with a one-character marker and a space: V or H for
 * the side of a play, s for a highlighted play, and c or any other kind character. Text longer
 * than 80 characters wraps onto lines starting "-      ".
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::addPlay;
using pagetest::resetModel;

// Holds 150 characters, as the first assertion checks, so it must wrap once. The break falls at
// the last space before 80 characters.
const char* const kLongPlay =
    "12:30  Long ball from the back line finds No. 9 on the right wing, who beats two "
    "defenders, cuts inside and shoots low to the far post; saved by Gus!!";

TEST(Plays, EachKindWithItsMarkerAndForm) {
    ASSERT_EQ(std::string(kLongPlay).size(), 150u);
    auto model = resetModel();
    addPlay(*model, 1, 'p', kVisitor, "00:12  Kickoff by Eagles.");
    addPlay(*model, 1, 'p', kHome, "05:40  Foul on HAW No. 4.");
    addPlay(*model, 1, 'p', kVisitor, "06:01  GOAL by EAG No. 9, Al Ray.", true);
    // A comment is centred in 80 columns. The 20-character text gets (80-20)/2 = 30 leading
    // spaces.
    addPlay(*model, 1, 'c', kHome, "Falcons 13, Hawks 12");
    addPlay(*model, 1, 'p', kVisitor, kLongPlay);
    std::string heading;
    const TextLines lines = composePlays(*model, 1, heading);
    EXPECT_EQ(heading, " 1st Period ");
    EXPECT_EQ(lines,
              (TextLines{
                  "V 00:12  Kickoff by Eagles.",
                  "H 05:40  Foul on HAW No. 4.",
                  "s 06:01  GOAL by EAG No. 9, Al Ray.",
                  "c " + std::string(30, ' ') + "Falcons 13, Hawks 12",
                  "V 12:30  Long ball from the back line finds No. 9 on the right wing, who "
                  "beats two",
                  "V -      defenders, cuts inside and shoots low to the far post; saved by Gus!!",
              }));
}

// A text with no space is cut hard at 80 characters, and the other 20 go to a "-      "
// continuation. Kinds other than 'p' and 'c' drop the first line and keep only their
// continuations, so a short text yields nothing.
TEST(Plays, LongTextsWrapAndOtherKindsShowOnlyTheirContinuations) {
    const std::string x100(100, 'x');
    struct Case {
        const char* name;
        char kind;
        bool highlight;
        std::string text;
        TextLines expected;
    };
    const Case cases[] = {
        {"a word of 100 is cut at 80",
         'p',
         false,
         x100,
         {"H " + std::string(80, 'x'), "H -      " + std::string(20, 'x')}},
        {"a highlighted play keeps its marker on every line",
         'p',
         true,
         x100,
         {"s " + std::string(80, 'x'), "s -      " + std::string(20, 'x')}},
        {"a long comment is centred only on its first line",
         'c',
         false,
         x100,
         {"c " + std::string(80, 'x'), "c -      " + std::string(20, 'x')}},
        {"another kind adds no first line", 'x', false, x100, {"x -      " + std::string(20, 'x')}},
        {"another kind with a short text adds nothing", 'x', false, "short", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = resetModel();
        addPlay(*model, 2, c.kind, kHome, c.text.c_str(), c.highlight);
        std::string heading;
        EXPECT_EQ(composePlays(*model, 2, heading), c.expected);
    }
}

// An entry without text still gives its marker. A comment is padded to (80-0)/2 = 40 spaces, and a
// highlighted play still shows "s".
TEST(Plays, EntriesWithoutALineShowTheirMarkerAndAnEmptyText) {
    auto model = resetModel();
    addPlay(*model, 1, 'p', kVisitor, "00:12  Kickoff by Eagles.");
    addPlay(*model, 2, 'c', kVisitor);
    addPlay(*model, 2, 'p', kHome);
    addPlay(*model, 2, 'p', kVisitor, nullptr, true);
    std::string heading;
    EXPECT_EQ(composePlays(*model, 2, heading),
              (TextLines{"c " + std::string(40, ' '), "H ", "s "}));
    EXPECT_EQ(heading, " 2nd Period ");
}

// Periods 0 to 6 each hold one play. Period 0 has an empty name in the heading. Period 7 and -1
// lie outside the model, so they give no lines and the same empty-named heading.
TEST(Plays, SelectedPeriodWithinAndBeyondTheModel) {
    struct Case {
        int period;
        const char* heading;
        std::size_t lines;
    };
    const Case cases[] = {
        {0, "  Period ", 1}, {3, " OT Period ", 1}, {6, " OT4 Period ", 1},
        {7, "  Period ", 0}, {-1, "  Period ", 0},
    };
    auto model = resetModel();
    // The "-      " prefix keeps this text from wrapping; each period yields exactly one line.
    for (int p = 0; p <= kMaxPeriod; ++p) addPlay(*model, p, 'p', kVisitor, "-      Play.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        std::string heading;
        EXPECT_EQ(composePlays(*model, c.period, heading).size(), c.lines);
        EXPECT_EQ(heading, c.heading);
    }
}

// Seven buttons: statusPeriod 0 and 1 both show only the first, and any higher period up to 7
// shows that many.
TEST(PeriodButtons, ShownUpToTheCurrentPeriodAndFillThePlaysOfTheSelectedOne) {
    using Visible = std::array<bool, 7>;
    struct Case {
        int statusPeriod;
        Visible visible;
    };
    const Case cases[] = {
        {0, {true, false, false, false, false, false, false}},
        {1, {true, false, false, false, false, false, false}},
        {3, {true, true, true, false, false, false, false}},
        {6, {true, true, true, true, true, true, false}},
        {7, {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusPeriod);
        auto model = resetModel();
        model->statusPeriod = c.statusPeriod;
        addPlay(*model, 3, 'p', kHome, "44:00  Shot by HAW No. 7.");
        const PlaysPageTexts page = composePeriodButtons(*model, 3);
        EXPECT_EQ(page.periodButtonVisible, c.visible);
        // The selected period is shown whether or not its button is.
        EXPECT_EQ(page.playsHeading, " OT Period ");
        EXPECT_EQ(page.plays, (TextLines{"H 44:00  Shot by HAW No. 7."}));
    }
}

}  // namespace
}  // namespace kelvo
