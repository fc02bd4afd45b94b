/*
 * Checks CareerReader against career-by-player XML written to the test temp directory.
 * readCareerFile fills one team's list of total rows, careerTotals returns that list, and
 * combineWithCareer adds a game line to the matching total row. Every test reads the shared
 * kCareer text, where each row that can be kept carries a different goal count.
 */
#include "stats/career_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

// Binary mode keeps the CRLF endings exactly as written, and the prefix keeps these files apart
// from other tests' files in the shared temp directory.
std::string writeTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / ("career_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The uni attribute is written so that the reader's dropping of it can be seen: kept rows have an
// empty uni.
std::string player(const std::string& name, const std::string& rows) {
    return "<player name=\"" + name + "\" uni=\"9\">\r\n" + rows + "</player>\r\n";
}

std::string yearRow(const std::string& year, int goals) {
    return "<stats year=\"" + year + "\" gp=\"10\" gs=\"8\"/>\r\n<shots g=\"" +
           std::to_string(goals) + "\" sh=\"20\"/>\r\n<goalie minutes=\"800:15\" w=\"4\"/>\r\n";
}

// Written like the career program's by-player form: rows by year, then the total row.
const std::string kCareer =
    "<career_by_player>\r\n" +
    player("Ray, Al", yearRow("2022", 3) + yearRow("2023", 4) +
                          "<stats year=\"TOTAL\" gp=\"276\" gs=\"19\"/>\r\n"
                          "<shots g=\"7\" sh=\"40\" pk=\"2\"/>\r\n<misc dsave=\"5\"/>\r\n"
                          "<goalie minutes=\"1600:30\" ga=\"20\" w=\"8\" l=\"3\" t=\"1\" "
                          "sho=\"2\" savebyprd=\"4,5\"/>\r\n") +
    player("Bo Dee", yearRow("TOTAL", 9) + yearRow("2024", 1)) +
    player("Cy Fox", yearRow("Total", 2)) + player("Cy Fox", yearRow("TOTAL", 6)) +
    player("Cy Fox", yearRow("TOTAL", 8)) + player("Pat O&apos;Neil", yearRow("&#84;OTAL", 5)) +
    "</career_by_player>";

StatLine gameLine(const char* name) {
    StatLine line;
    line.name = name;
    line.uni = "9";
    line.gp = 1;
    line[kShotsG] = 1;
    return line;
}

// Traced through kCareer: Bo Dee's last row is 2024 and the first Cy Fox block ends in "Total", so
// both are dropped. The two later Cy Fox blocks are kept, and so is Pat O'Neil, whose year
// &#84;OTAL decodes to TOTAL, which gives 4 rows.
TEST(CareerReaderTest, KeepsOnlyPlayersWhoseLastRowIsTheTotal) {
    CareerReader reader;
    reader.readCareerFile(kHome, writeTemp("full.xml", kCareer));
    const CareerTotals& rows = reader.careerTotals(kHome);
    ASSERT_EQ(rows.count(), 4u);
    const StatLine& al = rows[0].line;
    EXPECT_EQ(rows[0].year.view(), "TOTAL");
    EXPECT_EQ(al.name.view(), "Ray, Al");
    EXPECT_EQ(al.uni.view(), "");
    EXPECT_EQ(al.gp, 20);  // 276 keeps its low 8 bits
    EXPECT_EQ(al.gs, 19);
    EXPECT_EQ(al[kShotsG], 7);  // the yearly rows' figures never reach the total
    EXPECT_EQ(al[kShotsSh], 40);
    EXPECT_EQ(al[kShotsPs], 2);
    EXPECT_EQ(al[kMiscDsave], 5);
    // The text 1600:30 splits at the colon into minutes and seconds.
    EXPECT_EQ(al[kGoalieMinutes], 1600);
    EXPECT_EQ(al[kGoalieSeconds], 30);
    EXPECT_EQ(al[kGoalieWin], 8);
    EXPECT_EQ(al[kGoalieSaveByPrd1], 4);
    EXPECT_EQ(rows[1].line[kShotsG], 6);  // "Total" is not the total row
    EXPECT_EQ(rows[2].line[kShotsG], 8);
    EXPECT_EQ(rows[3].line.name.view(), "Pat O'Neil");
    EXPECT_EQ(reader.careerTotals(kVisitor).count(), 0u);
}

// The game name "Al Ray" matches the row named "Ray, Al". Goals are the total row's plus the
// game's one, so Al gets 7 + 1 = 8 and Cy Fox gets 6 + 1 = 7 from his first TOTAL block, not 8 +
// 1.
TEST(CareerReaderTest, CombinesWithTheFirstTotalRowOfTheName) {
    CareerReader reader;
    reader.readCareerFile(kVisitor, writeTemp("combine.xml", kCareer));
    struct Case {
        const char* gameName;
        bool found;
        int goals;
    } cases[] = {
        {"Al Ray", true, 8},   {"Cy Fox", true, 7},    {"Pat O'Neil", true, 6},
        {"Bo Dee", false, -1}, {"Ann Lee", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameName);
        StatLine combined;
        combined[kShotsG] = -1;
        EXPECT_EQ(reader.combineWithCareer(kVisitor, gameLine(c.gameName), combined), c.found);
        EXPECT_EQ(combined[kShotsG], c.goals);
    }
    StatLine combined;
    ASSERT_TRUE(reader.combineWithCareer(kVisitor, gameLine("AL RAY"), combined));
    // gp is 20 + 1. gs, dsave and saves by period come back zero although the total row holds
    // them, while its 3 losses carry over.
    EXPECT_EQ(combined.gp, 21);
    EXPECT_EQ(combined.gs, 0);
    EXPECT_EQ(combined[kMiscDsave], 0);
    EXPECT_EQ(combined[kGoalieSaveByPrd1], 0);
    EXPECT_EQ(combined[kGoalieLoss], 3);
}

TEST(CareerReaderTest, EachReadEmptiesThatTeamsListFirst) {
    CareerReader reader;
    reader.readCareerFile(kHome, writeTemp("first.xml", kCareer));
    reader.readCareerFile(kHome, writeTemp("cut.xml", kCareer.substr(0, kCareer.find("Bo Dee"))));
    EXPECT_EQ(reader.careerTotals(kHome).count(), 1u);
    // writeTemp makes a plain file named missing-dir, so no file can open beneath it; the failed
    // read still empties the home list.
    reader.readCareerFile(kHome, writeTemp("missing-dir", "") + "/none.xml");
    EXPECT_EQ(reader.careerTotals(kHome).count(), 0u);
    StatLine combined;
    EXPECT_FALSE(reader.combineWithCareer(kHome, gameLine("Al Ray"), combined));
}

}  // namespace
}  // namespace kelvo
