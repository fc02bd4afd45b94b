/*
 * Checks --pdf by reading the written PDF back through the pdf_tools helpers. The PDF must hold
 * every line the same run prints as text, with the expected page count, paper size by locale and
 * titles. Other tests check that unwritable targets and bad input leave no file behind, and how a
 * build without PDF support answers. The fixture skips when PDF output or poppler-utils is
 * missing, sets LC_ALL to C for the child processes and unsets it again in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli_runner.h"
#include "pdf/game_pdf.h"
#include "pdf_tools.h"

namespace kelvo::test {
namespace {

// Enough added plays to push the plays page past several sheets; the long-game test expects at
// least 6 pages.
constexpr int kPlaysAdded = 400;

// The sample with many more plays in the first period, one of them holding markup characters.
std::string longGame() {
    std::string game = readBytes(kSampleGame);
    const std::string period = "<period number=\"1\" clock=\"46:30\">";
    std::string plays;
    for (int i = 0; i < kPlaysAdded; ++i) {
        plays += "<play vh=\"V\" number=\"" + std::to_string(1000 + i) +
                 "\" team=\"RVB\" clock=\"44:00\" action=\"FOUL\" text=\"Added play " +
                 std::to_string(i) + ": foul on RVB Achter, Lina.\"></play>\n";
    }
    // The last added play holds escaped markup, which the PDF must show as the literal characters
    // <b>…</b>.
    plays +=
        "<play vh=\"H\" number=\"2000\" team=\"HOL\" clock=\"45:00\" action=\"SHOT\" "
        "text=\"Shot by HOL &lt;b&gt;Ann Lee&lt;/b&gt;, wide.\"></play>\n";
    // The plays go straight after the opening tag of period 1, so they count as that period's
    // plays.
    game.insert(game.find(period) + period.size(), plays);
    return game;
}

// Wider than a sheet at the smallest font: such a line goes on in the next line of the sheet.
constexpr std::size_t kWidestOnASheet = 140;

// Every line kelvo-text prints for the arguments is in the PDF it writes for them.
void expectEveryLineInPdf(std::vector<std::string> args, const std::string& pdf) {
    // With --bytes the text run prints the model's raw bytes. Each line is then converted from
    // Latin-1 to UTF-8 so that it can be compared with the text read back from the PDF.
    args.insert(args.begin(), "--bytes");
    const CliResult text = runCli(args);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> read = squeezedLines(pdfLayoutText(pdf));
    const std::set<std::string> inPdf(read.begin(), read.end());
    // All read lines are joined with spaces so that a line wrapped over several sheet lines can
    // still be found as one run of text.
    std::string flow;
    for (const std::string& line : read) flow += line + " ";
    int checked = 0;
    for (const std::string& line : linesOf(text.out)) {
        const std::string wanted = squeezed(utf8FromLatin1(line));
        // Page headings starting with "== " and lines that squeeze to nothing are not expected in
        // the PDF.
        if (line.rfind("== ", 0) == 0 || wanted.empty()) continue;
        // A line over 140 bytes is searched for inside the joined text. Any shorter line must
        // equal a whole read-back line.
        const bool found = line.size() > kWidestOnASheet ? flow.find(wanted) != std::string::npos
                                                         : inPdf.count(wanted) > 0;
        EXPECT_TRUE(found) << "missing: " << line;
        ++checked;
    }
    // Fails the test if no line was checked at all, so that empty output cannot pass.
    EXPECT_GT(checked, 0);
}

// LC_ALL for the programs the test starts; nullptr takes it away.
void setLocaleVariable(const char* value) {
#ifdef _WIN32
    // _putenv_s with an empty value removes the variable.
    _putenv_s("LC_ALL", value ? value : "");
#else
    if (value) {
        setenv("LC_ALL", value, 1);
    } else {
        unsetenv("LC_ALL");
    }
#endif
}

class KelvoTextPdfTest : public testing::Test {
protected:
    void SetUp() override {
        if (!pdfAvailable()) GTEST_SKIP() << kNoPdfReason;
        if (!havePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
        // The C locale gives A4 paper, which EveryPageOfTheSample expects.
        setLocaleVariable("C");
    }
    void TearDown() override { setLocaleVariable(nullptr); }

    CliResult writePdf(std::vector<std::string> args, const std::string& pdf) {
        // The PDF target goes in front of the caller's arguments.
        args.insert(args.begin(), {"--pdf", pdf});
        return runCli(args);
    }

    TempDir dir;
};

// Pages asked for by name print as their texts, one after another.
TEST_F(KelvoTextPdfTest, EveryPageOfTheSample) {
    std::vector<std::string> args;
    // Every general page is asked for, giving 5 A4 sheets numbered "Page 1 of 5" to "Page 5 of 5".
    for (const std::string_view page : cli::kAllPages)
        args.insert(args.end(), {"--page", std::string(page)});
    args.push_back(kSampleGame);
    const std::string pdf = dir.file("sogame.pdf");
    const CliResult r = writePdf(args, pdf);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    expectEveryLineInPdf(args, pdf);
    EXPECT_EQ(pdfInfoField(pdf, "Pages"), "5");
    EXPECT_EQ(pdfInfoField(pdf, "Page size"), "595.28 x 841.89 pts (A4)");
    const std::string text = pdfLayoutText(pdf);
    for (const char* title : {"Riverbend Otters vs Hollin Larks", "09/27/2025 at Marsh Field",
                              "Score: Riverbend Otters 0, Hollin Larks 7", "Play-by-play",
                              "Page 1 of 5", "Page 5 of 5"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
}

// A long play-by-play runs over several sheets; the text is the text, markup and all.
TEST_F(KelvoTextPdfTest, LongPlayByPlayOverSeveralSheets) {
    const std::string game = dir.write("long.xml", longGame());
    const std::string pdf = dir.file("long.pdf");
    ASSERT_EQ(writePdf({"--page", "plays", game}, pdf).status, 0);
    expectEveryLineInPdf({"--page", "plays", game}, pdf);
    // atoi reads the page count from pdfinfo's text and gives 0 if the field is not a number.
    EXPECT_GE(std::atoi(pdfInfoField(pdf, "Pages").c_str()), 6);
    EXPECT_NE(pdfLayoutText(pdf).find("Shot by HOL <b>Ann Lee</b>, wide."), std::string::npos);
}

TEST_F(KelvoTextPdfTest, ChosenPagesAndThePlayer) {
    const std::vector<std::string> args = {"--page", "scoring", "--player", "H:9", kSampleGame};
    const std::string pdf = dir.file("player.pdf");
    ASSERT_EQ(writePdf(args, pdf).status, 0);
    expectEveryLineInPdf(args, pdf);
    const std::string text = pdfLayoutText(pdf);
    EXPECT_EQ(text.find("General info"), std::string::npos);
    EXPECT_NE(text.find("Scores/Cautions"), std::string::npos);
}

TEST_F(KelvoTextPdfTest, PaperOfTheLocale) {
    const struct {
        const char* locale;
        const char* size;
    } cases[] = {
        {"C", "595.28 x 841.89 pts (A4)"},
        {"en_US.UTF-8", "612 x 792 pts (letter)"},
        {"de_DE.UTF-8", "595.28 x 841.89 pts (A4)"},
        {"en_CA", "612 x 792 pts (letter)"},
    };
    // Each locale writes the same file name again: en_US and en_CA give letter paper, C and de_DE
    // give A4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setLocaleVariable(c.locale);
        const std::string pdf = dir.file("paper.pdf");
        ASSERT_EQ(writePdf({"--page", "scoreboard", kSampleGame}, pdf).status, 0);
        EXPECT_EQ(pdfInfoField(pdf, "Page size"), c.size);
    }
}

// A target that cannot be written: exit status 2, one line saying why, and no file left behind.
TEST_F(KelvoTextPdfTest, UnwritableTargetLeavesNothing) {
    const std::string folder = dir.file("box");
    std::filesystem::create_directory(folder);
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {folder + "/missing/game.pdf", "No such file or directory"},
        {folder, "Is a directory"},
    };
    // The folder must still be empty after each case: no partial file, and no missing subfolder
    // created.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const CliResult r = writePdf({kSampleGame}, c.target);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "kelvo-text: cannot write " + c.target + ": " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

TEST_F(KelvoTextPdfTest, NoPdfWithoutACompleteGame) {
    // The first 5000 bytes of the sample make an incomplete game.
    const std::string cut = dir.write("cut.xml", readBytes(kSampleGame).substr(0, 5000));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{cut}, 1, "kelvo-text: incomplete game file: " + cut + "\n"},
        {{dir.file("none.xml")},
         2,
         "kelvo-text: no such game file: " + dir.file("none.xml") + "\n"},
        {{"--model", kSampleGame},
         2,
         "kelvo-text: --model and --pdf do not go together (try --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        // No failing case may create out.pdf, whatever its status.
        const CliResult r = writePdf(c.args, dir.file("out.pdf"));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdf")));
    }
}

TEST(KelvoTextWithoutPdfTest, SaysWhyAndWritesNothing) {
    // Runs only in builds that cannot write PDF. The message ends with the same kNoPdfReason that
    // the other tests print when they skip.
    if (pdfAvailable()) GTEST_SKIP() << "this build writes PDF files";
    TempDir dir;
    const CliResult r = runCli({"--pdf", dir.file("out.pdf"), kSampleGame});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("kelvo-text: --pdf is not available: ") + kNoPdfReason + "\n");
    EXPECT_TRUE(dir.empty());
}

}  // namespace
}  // namespace kelvo::test
