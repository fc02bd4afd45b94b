#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "pdf/game_pdf.h"
#include "pdf_tools.h"

namespace kelvo::test {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A line of the first sheet holding label, then every figure after it (in any order: the
// summary page lists a goalie's figures in an order of its own).
bool rowOnSheet(const Lines& sheet, const std::string& label,
                const std::vector<std::string>& figures) {
    return std::any_of(sheet.begin(), sheet.end(), [&](const std::string& line) {
        const std::size_t at = line.find(label);
        if (at == std::string::npos) return false;
        std::vector<std::string> after = tokens(line.substr(at + label.size()));
        for (const std::string& figure : figures) {
            const auto found = std::find(after.begin(), after.end(), figure);
            if (found == after.end()) return false;
            after.erase(found);
        }
        return true;
    });
}

// The summary page's goalie and player rows, each half as uniform and name, then figures.
struct SummaryRow {
    std::string label;
    std::vector<std::string> figures;
};

std::vector<SummaryRow> summaryPlayerRows(const std::string& game) {
    // The page's bytes: its two halves are 40 characters wide, one byte each.
    const CliResult r = runCli({"--bytes", "--page", "summary", game});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<SummaryRow> rows;
    bool players = false;
    for (const std::string& line : pageLines(r.out, "summary")) {
        if (line.empty()) {
            players = true;
            continue;
        }
        if (!players || line.find(" Sv GA ") != std::string::npos ||
            line.find(" Sh G A ") != std::string::npos)
            continue;
        for (const std::size_t half : {std::size_t{0}, std::size_t{40}}) {
            if (line.size() <= half) continue;
            const std::string cells = line.substr(half, 40);
            std::string name = cells.substr(0, 20);
            name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
            if (squeezed(name).empty()) continue;
            rows.push_back({utf8FromLatin1(squeezed(name)), tokens(cells.substr(20))});
        }
    }
    return rows;
}

class KelvoTextBoxScoreTest : public testing::Test {
protected:
    void SetUp() override {
        if (!pdfAvailable()) GTEST_SKIP() << kNoPdfReason;
        if (!havePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
    }

    std::string boxScorePdf(const std::string& game, std::vector<std::string> args = {}) {
        const std::string pdf = dir.file("box.pdf");
        args.insert(args.end(), {"--pdf", pdf, game});
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        return pdf;
    }

    static Lines firstSheet(const std::string& pdf) {
        return squeezedLines(commandOutput("pdftotext -layout -f 1 -l 1 '" + pdf + "' -"));
    }

    TempDir dir;
};

// 30 players a side with names as long as the file's field (or far longer), some of them with
// statistics, in a field-hockey game that went to overtime.
std::string crowdedFieldHockeyGame(bool longNames = false) {
    std::string game =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<sogame><venue visid=\"LNG\" "
        "homeid=\"WID\" visname=\"Longfellow Academy\" homename=\"Widebrook Wanderers\" "
        "date=\"10/04/2025\" location=\"Oak Park\" attend=\"410\"><rules prds=\"2\"/>"
        "<show fouls=\"1\" fhk=\"1\"/></venue><status complete=\"Y\" period=\"3\"/>";
    for (const char* side : {"V", "H"}) {
        const std::string id = side[0] == 'V' ? "LNG" : "WID";
        game += std::string("<team vh=\"") + side + "\" id=\"" + id + "\" name=\"" +
                (side[0] == 'V' ? "Longfellow Academy" : "Widebrook Wanderers") + "\">";
        for (int uni = 1; uni <= 30; ++uni) {
            const std::string name =
                std::string(side[0] == 'V' ? "Vanderhoeven-Bakke" : "Oyelaran-Stroud") +
                std::to_string(uni);
            game += "<player uni=\"" + std::to_string(uni) + "\" name=\"" +
                    (longNames ? name + ", Marit-Josephine Adebayo" : name.substr(0, 20)) +
                    "\" gp=\"1\"><shots sh=\"" + std::to_string(uni % 4) + "\" sog=\"" +
                    std::to_string(uni % 3) + "\"/><penalty green=\"" + std::to_string(uni % 2) +
                    "\"/><misc dsave=\"" + std::to_string(uni % 5) + "\"/></player>";
        }
        game += "</team>";
    }
    return game + "</sogame>\n";
}

// Every figure of the summary page is on the first sheet, beside the whole name.
TEST_F(KelvoTextBoxScoreTest, TheSampleOnTheFirstSheet) {
    const Lines sheet = firstSheet(boxScorePdf(kSampleGame));
    const std::vector<SummaryRow> rows = summaryPlayerRows(kSampleGame);
    ASSERT_EQ(rows.size(), 3u + 33u);
    for (const SummaryRow& row : rows)
        EXPECT_TRUE(rowOnSheet(sheet, row.label, row.figures)) << row.label;
    const struct {
        std::string label;
        std::vector<std::string> figures;
    } tables[] = {
        {"Final", {}},
        {"Riverbend Otters (3-5-1)", {"0"}},
        {"Hollin Larks (7-2-1)", {"7"}},
        {"09/27/2025 · Marsh Field, Hollin · Start 7:00 pm · Attendance 1873", {}},
        {"HOL", {"2", "5", "7"}},
        {"HOL", {"10", "12", "22"}},
        {"Shots", {"9", "22"}},
        {"Shots on goal", {"5", "14"}},
        {"Fouls", {"14", "11"}},
        {"Corners", {"4", "8"}},
        {"Offsides", {"2", "3"}},
        {"4 Castell, Ren\xc3\xa9"
         "e",
         {"0", "0", "0", "0", "0-0"}},
        {"30 Vance, Ilse", {"30:00", "3", "2", "0", "2"}},
        {"2 1st 41:07 HOL Hanne Duval (3) Ann Lee; Ivy Crane", {}},
        {"2nd 70:20 RC RVB Brandt, Kay", {}},
        {"Officials: Mira Tolland; Gus Renner; Oda Farris", {}},
    };
    for (const auto& row : tables)
        EXPECT_TRUE(rowOnSheet(sheet, row.label, row.figures)) << row.label;
}

// The document's fonts travel with it; its outline and metadata name its parts.
TEST_F(KelvoTextBoxScoreTest, FontsOutlineAndMetadata) {
    const std::string pdf = boxScorePdf(kSampleGame);
    const Lines fonts = linesOf(commandOutput("pdffonts '" + pdf + "'"));
    ASSERT_GT(fonts.size(), 2u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        EXPECT_NE(fonts[i].find("DejaVuSans"), std::string::npos) << fonts[i];
        EXPECT_NE(fonts[i].find(" yes yes yes "), std::string::npos) << fonts[i];
    }
    const std::string outline = commandOutput("qpdf --json --json-key=outlines '" + pdf + "'");
    if (outline.empty()) GTEST_SKIP() << "qpdf is not installed";
    for (const char* title :
         {"Box score", "Scores/Cautions", "Play-by-play", "1st period", "2nd period"})
        EXPECT_NE(outline.find(std::string("\"title\": \"") + title + "\""), std::string::npos)
            << title;
    EXPECT_EQ(pdfInfoField(pdf, "Title"), "Riverbend Otters at Hollin Larks, 09/27/2025");
    EXPECT_EQ(pdfInfoField(pdf, "Subject"), "Box score and play-by-play");
    EXPECT_EQ(pdfInfoField(pdf, "Creator"), "Kelvo");
}

// Thirty players a side with long names and the field-hockey columns fit on the first sheet.
TEST_F(KelvoTextBoxScoreTest, CrowdedFieldHockeyGameOnTheFirstSheet) {
    const std::string game = dir.write("crowded.xml", crowdedFieldHockeyGame());
    const Lines sheet = firstSheet(boxScorePdf(game, {"--paper", "letter"}));
    EXPECT_TRUE(rowOnSheet(sheet, "# Player Sh G A SOG YC-RC GC DSv", {}));
    EXPECT_TRUE(rowOnSheet(sheet, "Green cards", {"15", "15"}));
    EXPECT_TRUE(rowOnSheet(sheet, "Final", {}));
    EXPECT_TRUE(rowOnSheet(sheet, "Goals 1 2 OT Total", {}));
    for (int uni = 1; uni <= 30; ++uni) {
        const std::string u = std::to_string(uni);
        const std::vector<std::string> figures = {
            std::to_string(uni % 4), "0",   "0",
            std::to_string(uni % 3), "0-0", std::to_string(uni % 2),
            std::to_string(uni % 5)};
        for (const char* name : {"Vanderhoeven-Bakke", "Oyelaran-Stroud"})
            EXPECT_TRUE(rowOnSheet(sheet, u + " " + (std::string(name) + u).substr(0, 20), figures))
                << name << u;
    }
    EXPECT_TRUE(rowOnSheet(sheet, "Scoring summary", {}));
}

// A game whose scoring summary and cautions run past the first sheet.
std::string manyGoalsGame() {
    std::string game =
        "<sogame><venue visid=\"VIS\" homeid=\"HOL\" visname=\"Visitors\" homename=\"Holders\"/>"
        "<status complete=\"Y\" period=\"2\"/><team vh=\"V\" id=\"VIS\" name=\"Visitors\">"
        "<player uni=\"3\" name=\"Bo Vale\" gp=\"1\"/></team><team vh=\"H\" id=\"HOL\" "
        "name=\"Holders\"><player uni=\"8\" name=\"Ann Lee\" gp=\"1\"/></team><scores>";
    for (int i = 0; i < 39; ++i)
        game += "<score vh=\"H\" prd=\"1\" time=\"" + std::to_string(10 + i) +
                ":00\" name=\"Ann Lee\" desc=\"A long run down the left wing and a low shot across "
                "the goalkeeper into the far corner of the net\"/>";
    game += "</scores><penalties>";
    for (int i = 0; i < 49; ++i)
        game += "<pen vh=\"V\" prd=\"2\" time=\"" + std::to_string(50 + i) +
                ":00\" name=\"Bo Vale\" type=\"YELLOW\"/>";
    return game + "</penalties></sogame>\n";
}

// A table that runs on to the next sheet repeats its header there, and no heading is left at
// the foot of a sheet.
TEST_F(KelvoTextBoxScoreTest, TablesRunOnWithTheirHeader) {
    const std::string pdf = boxScorePdf(dir.write("goals.xml", manyGoalsGame()));
    std::vector<Lines> sheets;
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const std::string n = std::to_string(sheet);
        Lines lines = squeezedLines(
            commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -"));
        lines.erase(std::remove(lines.begin(), lines.end(), ""), lines.end());
        ASSERT_GE(lines.size(), 2u) << n;
        sheets.push_back(lines);
    }
    const std::vector<std::string> headings = {"Scoring summary", "Cautions and ejections"};
    for (const Lines& lines : sheets) {
        const std::string lastText = lines[lines.size() - 2];  // the footer ends every sheet
        EXPECT_EQ(std::find(headings.begin(), headings.end(), lastText), headings.end())
            << lastText;
        const std::string& first = lines.front();
        if (&lines != &sheets.front()) {
            EXPECT_TRUE(first == "# Prd Time Team Goal Assists Description" ||
                        first == "Prd Time Card Team Player" || first == "Cautions and ejections")
                << first;
        }
    }
    EXPECT_TRUE(rowOnSheet(sheets[1], "# Prd Time Team Goal Assists Description", {}));
}

// Players whose names run past the roster's 20-character field, among them a goalkeeper.
std::string longNamesGame() {
    return "<sogame><venue visid=\"VIS\" homeid=\"HOL\" visname=\"Visitors\" "
           "homename=\"Holders\"/><status complete=\"Y\" period=\"2\"/>"
           "<team vh=\"V\" id=\"VIS\" name=\"Visitors\">"
           "<player uni=\"4\" name=\"BLEEKEMOLEN, Robijntje\" gp=\"1\">"
           "<shots sh=\"3\" g=\"1\" sog=\"2\"/></player>"
           "<player uni=\"1\" name=\"Vanderhoeven-Bakke, Marit\" gp=\"1\">"
           "<goalie mins=\"90:00\" ga=\"2\" saves=\"6\"/></player></team>"
           "<team vh=\"H\" id=\"HOL\" name=\"Holders\">"
           "<player uni=\"9\" name=\"Oyelaran-Stroud, Temitope\" gp=\"1\">"
           "<shots sh=\"5\" g=\"2\" sog=\"4\"/></player>"
           "<player uni=\"7\" name=\"Ann Lee\" gp=\"1\"><shots sh=\"1\"/></player></team>"
           "</sogame>\n";
}

// The box score's tables give each name as the file writes it; the pages keep the name as cut.
TEST_F(KelvoTextBoxScoreTest, LongNamesWholeInTheBoxScoreOnly) {
    const std::string game = dir.write("long.xml", longNamesGame());
    const Lines sheet = firstSheet(boxScorePdf(game));
    EXPECT_TRUE(rowOnSheet(sheet, "4 BLEEKEMOLEN, Robijntje", {"3", "1", "0", "2", "0-0"}));
    EXPECT_TRUE(rowOnSheet(sheet, "9 Oyelaran-Stroud, Temitope", {"5", "2", "0", "4", "0-0"}));
    EXPECT_TRUE(rowOnSheet(sheet, "7 Ann Lee", {"1", "0", "0", "0", "0-0"}));
    EXPECT_TRUE(rowOnSheet(sheet, "1 Vanderhoeven-Bakke, Marit", {"0", "0", "0", "0", "0-0"}));
    const CliResult pages = runCli({"--page", "visitor", game});
    ASSERT_EQ(pages.status, 0) << pages.err;
    EXPECT_EQ(pageLines(pages.out, "visitor")[3],
              "4  BLEEKEMOLEN, Robijnt     1   0     3   2     -  0  0");
}

// Thirty long names a side would take the box score past its first sheet: there the names are
// cut to the roster's field, as the pages show them.
TEST_F(KelvoTextBoxScoreTest, LongNamesCutWhereOnlyThatKeepsOneSheet) {
    const std::string game = dir.write("crowded.xml", crowdedFieldHockeyGame(true));
    const Lines sheet = firstSheet(boxScorePdf(game, {"--paper", "letter"}));
    for (int uni = 1; uni <= 30; ++uni) {
        const std::string u = std::to_string(uni);
        for (const char* name : {"Vanderhoeven-Bakke", "Oyelaran-Stroud"})
            EXPECT_TRUE(rowOnSheet(sheet, u + " " + (name + u + ", Marit-Josephine").substr(0, 20),
                                   {std::to_string(uni % 4), std::to_string(uni % 5)}))
                << name << u;
    }
    EXPECT_TRUE(rowOnSheet(sheet, "Scoring summary", {}));
}

const std::string kTestData = KELVO_TEST_DATA;

// Each game's box score takes the first sheet whole, scoring summary and all, and tells the game
// as its sport and its file do: a statistic the file does not keep is left out, field hockey
// counts penalty corners, a final reached in overtime says so.
TEST_F(KelvoTextBoxScoreTest, EachSportOnOneSheet) {
    const struct {
        std::string game;
        const char* pages;
        std::vector<SummaryRow> rows;  // on the first sheet
        std::vector<std::string> absent;
    } cases[] = {
        {kTestData + "/four_quarters.xml",
         "2",
         {{"Final", {}},
          {"Penalty corners", {"4", "8"}},
          {"Green cards", {"1", "0"}},
          {"9 Ann Lee", {"4", "3", "1", "3", "0-0", "0", "0"}},
          {"6 4th 57:45 EAS Ann Lee", {}}},
         {"Fouls", "Offsides", "Corners"}},
        {kTestData + "/field_hockey_quarters.xml",
         "3",
         {{"Final", {}},
          {"Penalty corners", {"6", "8"}},
          {"2 RAVENSCROFT, Henrietta", {"0", "0", "0", "0", "0-0", "0", "0"}},
          {"20 BALASUBRAMANIAM, Priya", {"1", "0", "0", "0", "0-0", "0", "1"}},
          {"7 4th 58:09 OKR", {}},
          {"4th 55:48 GC BRK", {}},
          {"Officials: Petra Lindgard; Colm Faraday; Ruth Acheson", {}}},
         {"Fouls", "Offsides", "Corners"}},
        {kTestData + "/overtime_final.xml",
         "2",
         {{"Final (OT)", {}},
          {"Goals 1 2 OT Total", {}},
          {"Fouls", {"14", "13"}},
          {"Corners", {"6", "9"}},
          {"Offsides", {"3", "1"}},
          {"3 OT 93:20 AWY", {}}},
         {"Penalty corners"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const std::string pdf = boxScorePdf(c.game);
        EXPECT_EQ(pdfInfoField(pdf, "Pages"), c.pages);
        const Lines sheet = firstSheet(pdf);
        for (const SummaryRow& row : c.rows)
            EXPECT_TRUE(rowOnSheet(sheet, row.label, row.figures)) << row.label;
        for (const std::string& label : c.absent)
            EXPECT_FALSE(rowOnSheet(sheet, label, {})) << label;
        const Lines second =
            squeezedLines(commandOutput("pdftotext -layout -f 2 -l 2 '" + pdf + "' -"));
        EXPECT_TRUE(rowOnSheet(second, "Play-by-play", {})) << "the box score runs on";
    }
}

// Where the file gives line-ups, a star marks each starter (explained under the tables), a column
// gives the minutes played and a compact block the substitutions, named as the facts name the
// players; a game without line-ups keeps its box score as it was.
TEST_F(KelvoTextBoxScoreTest, StartersMinutesAndSubstitutions) {
    const struct {
        std::string game;
        std::vector<SummaryRow> rows;  // on the first sheet
        std::vector<std::string> absent;
    } cases[] = {
        {kTestData + "/lineups_marked.xml",
         {{"# Player Sh G A SOG YC-RC Min", {}},
          {"*1 Dorn, Pia", {"62"}},
          {"*3 Kerr, Eli", {"1", "1", "0", "1", "0-0", "90"}},
          {"12 Verhoef, Noor", {"30"}},
          {"14 Quinn, Ada", {"-"}},
          {"*4 Lotte Brandt", {"53"}},
          {"* Starter Min: minutes played", {}},
          {"Substitutions", {}},
          {"AWY 61' Noor Verhoef for Lia Santos \u00b7 63' Gale Moss for Pia Dorn (GK)", {}},
          {"HOM 53' Mia Stone for Lotte Brandt \u00b7 76' HOM substitution: Zoe Nobody for Ann "
           "Nowhere.",
           {}}},
         {"*12", "*14"}},
        {kSampleGame,
         {{"*5 Brandt, Kay", {"1-1", "71"}},  // sent off at 70:20
          {"12 Kell, Ada", {"45"}},
          {"Substitutions", {}},
          {"RVB 46' Ada Kell for Nell Brook \u00b7 61' Ilse Vance for Pia Dorn (GK)", {}},
          {"HOL 46' Olive Stroud for Cleo Hart", {}},
          {"Officials: Mira Tolland; Gus Renner; Oda Farris", {}}},
         {"*12"}},
        {kTestData + "/lineups_not_given.xml",
         {{"# Player Sh G A SOG YC-RC", {}}},
         {"*", "YC-RC Min", "Starter", "Substitutions"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const Lines sheet = firstSheet(boxScorePdf(c.game));
        for (const SummaryRow& row : c.rows)
            EXPECT_TRUE(rowOnSheet(sheet, row.label, row.figures)) << row.label;
        for (const std::string& label : c.absent)
            EXPECT_FALSE(rowOnSheet(sheet, label, {})) << label;
    }
}

// Every sheet of the play-by-play after its first names the period that goes on there.
TEST_F(KelvoTextBoxScoreTest, LaterPlayByPlaySheetsNameTheirPeriod) {
    const struct {
        std::string game;
        int sheet;
        const char* heading;
    } cases[] = {
        {kSampleGame, 3, "2nd period, continued"},
        {kTestData + "/field_hockey_quarters.xml", 3, "3rd period, continued"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const std::string pdf = boxScorePdf(c.game);
        const std::string n = std::to_string(c.sheet);
        Lines lines = squeezedLines(
            commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -"));
        lines.erase(std::remove(lines.begin(), lines.end(), ""), lines.end());
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].rfind(c.heading, 0), 0u) << lines[1];  // under the running head
    }
}

// One team's long name wraps; the other team's rows go on at their own pace, without gaps.
TEST_F(KelvoTextBoxScoreTest, RowsOfTheTwoTeamsNotForcedLevel) {
    std::string game =
        "<sogame><venue visid=\"VIS\" homeid=\"HOL\" visname=\"Visitors\" homename=\"Holders\"/>"
        "<status complete=\"Y\" period=\"2\"/><team vh=\"V\" id=\"VIS\" name=\"Visitors\">";
    for (int uni = 1; uni <= 6; ++uni)
        game += "<player uni=\"" + std::to_string(uni) + "\" name=\"" +
                (uni == 2 ? "Vanderhoeven-Bakke-Oyelaran-Stroud, Marit-Josephine Adebayo"
                          : "Visitor" + std::to_string(uni) + ", Ann") +
                "\" gp=\"1\"></player>";
    game += "</team><team vh=\"H\" id=\"HOL\" name=\"Holders\">";
    for (int uni = 1; uni <= 6; ++uni)
        game += "<player uni=\"" + std::to_string(uni) + "\" name=\"Holder" + std::to_string(uni) +
                ", Bo\" gp=\"1\"></player>";
    game += "</team></sogame>\n";
    const std::vector<PdfWord> words = pdfWords(boxScorePdf(dir.write("wrap.xml", game)), 1);
    std::vector<double> home;
    double visitor3 = 0;
    for (const PdfWord& word : words) {
        if (word.text.rfind("Holder", 0) == 0 && word.text != "Holders") home.push_back(word.top);
        if (word.text == "Visitor3,") visitor3 = word.top;
    }
    ASSERT_EQ(home.size(), 6u);
    for (std::size_t i = 2; i < home.size(); ++i)
        EXPECT_NEAR(home[i] - home[i - 1], home[1] - home[0], 0.5) << "row " << i + 1;
    EXPECT_GT(visitor3 - home[2], (home[1] - home[0]) / 2) << "the visitors' third row";
}

// --paper chooses the paper whatever the locale says.
TEST_F(KelvoTextBoxScoreTest, PaperChosen) {
    const struct {
        std::vector<std::string> args;
        const char* size;
    } cases[] = {
        {{"--paper", "letter"}, "612 x 792 pts (letter)"},
        {{"--paper=a4"}, "595.28 x 841.89 pts (A4)"},
        {{"--paper", "letter", "--page", "scoring"}, "612 x 792 pts (letter)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(pdfInfoField(boxScorePdf(kSampleGame, c.args), "Page size"), c.size);
    }
}

}  // namespace
}  // namespace kelvo::test
