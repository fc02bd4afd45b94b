/*
 * Checks how sortRostersAndComposeGeneralPage turns a game model into the general page's texts:
 * team lines, date, site and attendance, officials, notes and both rosters. Each test starts from
 * resetModel, sets only the fields under test through the pagetest helpers or direct assignment,
 * and compares the composed strings, whose lines are joined with '\r'. Composing also sorts the
 * model's rosters in place, so the model is changed, not just read.
 */
#include <gtest/gtest.h>

#include "page_model.h"
#include "pages/viewer_texts.h"

namespace kelvo {
namespace {

using pagetest::resetModel;
using pagetest::setPlayer;
using pagetest::setTeam;

// The visitor line comes first, and a team with no record still gets the "Record: " label with
// nothing after it. With no officials or notes, "Officials: " keeps its trailing space while
// "Notes:" has none.
TEST(GeneralPage, TeamsAndGameInformation) {
    auto model = resetModel();
    setTeam(*model, kVisitor, "EAG", "Eagles");
    setTeam(*model, kHome, "HAW", "Hawks");
    model->team[kVisitor].record = "3-1-0";
    model->venue.date = "09/14/2026";
    model->venue.location = "North Field";
    model->venue.start = "7:00 PM";
    const GeneralPageTexts page = sortRostersAndComposeGeneralPage(*model);
    EXPECT_EQ(page.teams, "Eagles (EAG) -- Record: 3-1-0\rHawks (HAW) -- Record: ");
    EXPECT_EQ(page.general, "Date: 09/14/2026  Site: North Field\rStart time: 7:00 PM");
    EXPECT_EQ(page.officials, "Officials: ");
    EXPECT_EQ(page.notes, "Notes:");
}

// The reset names and codes carry trailing padding, and the page copies it as stored instead of
// trimming it.
TEST(GeneralPage, ResetTeamsAreShownAsStored) {
    auto model = resetModel();
    EXPECT_EQ(sortRostersAndComposeGeneralPage(*model).teams,
              "Visitor              (VIS     ) -- Record: \r"
              "Home                 (HOME    ) -- Record: ");
}

// Only zero counts as not given: a negative value such as -5 is still appended after two spaces,
// just like 1234.
TEST(GeneralPage, AttendanceOnlyWhenGiven) {
    struct Case {
        int attend;
        const char* expected;
    };
    const Case cases[] = {
        {0, "Date: 9/1  Site: Park\rStart time: 1pm"},
        {1234, "Date: 9/1  Site: Park\rStart time: 1pm  Attend: 1234"},
        {-5, "Date: 9/1  Site: Park\rStart time: 1pm  Attend: -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attend);
        auto model = resetModel();
        model->venue.date = "9/1";
        model->venue.location = "Park";
        model->venue.start = "1pm";
        model->venue.attend = c.attend;
        EXPECT_EQ(sortRostersAndComposeGeneralPage(*model).general, c.expected);
    }
}

// Only slots 0 to 2 of the six are read, as the last two cases show. The cases also pin that a
// whitespace-only name is dropped with its separator, while an empty first name still leaves "; "
// before the next one.
TEST(GeneralPage, OfficialsOneToThreeSkippingBlanks) {
    struct Case {
        const char* name;
        std::array<const char*, 6> officials;
        const char* expected;
    };
    const Case cases[] = {
        {"all three", {"Ann Ref", "Bo Line", "Cy Line"}, "Officials: Ann Ref; Bo Line; Cy Line"},
        {"second blank", {"Ann Ref", "  ", "Cy Line"}, "Officials: Ann Ref; Cy Line"},
        {"first blank", {"", "Bo Line"}, "Officials: ; Bo Line"},
        {"only the first three", {"A", "B", "C", "D", "E", "F"}, "Officials: A; B; C"},
        {"fourth alone is not shown", {"", "", "", "D"}, "Officials: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = resetModel();
        // Aggregate initialisation fills the unnamed array slots with nullptr, and those slots
        // keep their reset value.
        for (std::size_t i = 0; i < 6; ++i)
            if (c.officials[i] != nullptr) model->official[i] = c.officials[i];
        EXPECT_EQ(sortRostersAndComposeGeneralPage(*model).officials, c.expected);
    }
}

// note[2] keeps its reset value and note[1] is whitespace only. Neither appears, and each kept
// note starts on a new '\r' line after the heading.
TEST(GeneralPage, NotesEachOnItsOwnLineSkippingBlanks) {
    auto model = resetModel();
    model->note[0] = "Weather: rain";
    model->note[1] = "   ";
    model->note[3] = "Kickoff delayed";
    EXPECT_EQ(sortRostersAndComposeGeneralPage(*model).notes,
              "Notes:\rWeather: rain\rKickoff delayed");
}

// Uniforms sort as numbers (1, 2, 10), with "TM" after them. Players with an empty or
// whitespace-only name are left out, and a visitor filled at index 7 alone still yields a one-line
// roster.
TEST(GeneralPage, RostersInUniformOrderWithoutBlankNames) {
    auto model = resetModel();
    setTeam(*model, kHome, "HAW", "Hawks");
    setPlayer(*model, kHome, 0, "10", "Dan Fox");
    setPlayer(*model, kHome, 1, "TM", "Team");
    setPlayer(*model, kHome, 2, "2", "Eli Gray");
    setPlayer(*model, kHome, 3, "7", "");
    setPlayer(*model, kHome, 4, "8", "    ");
    setPlayer(*model, kHome, 5, "1", "Gus Keeper");
    setPlayer(*model, kVisitor, 7, "5", "Al Ray");
    // The roster check after the page confirms that the sort was written back into model->players.
    const GeneralPageTexts page = sortRostersAndComposeGeneralPage(*model);
    EXPECT_EQ(page.homeRosterHeading, " Hawks roster ");
    EXPECT_EQ(page.homeRoster,
              (TextLines{"1  Gus Keeper", "2  Eli Gray", "10 Dan Fox", "TM Team"}));
    EXPECT_EQ(page.visitorRosterHeading, " Visitor              roster ");
    EXPECT_EQ(page.visitorRoster, (TextLines{"5  Al Ray"}));
    // The rosters stay sorted for the pages composed after this one.
    EXPECT_EQ(model->players[kHome][0].uni, "1");
}

}  // namespace
}  // namespace kelvo
