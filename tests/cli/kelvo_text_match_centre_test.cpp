/*
 * Runs the kelvo-text executable through runCli on two line-up XML samples and compares the lines
 * of the "lineups" and "timeline" pages with expected text, one line at a time. One sample marks
 * its line-ups; in the other none are given, so each team prints "Line-ups not given" but its
 * substitutions are still listed. Two further tests check the output with no options and with
 * --json: the match-centre pages are missing from the plain run, and the JSON holds both. A last
 * test checks that --help names every page that --page accepts, taken from the option tables in
 * cli_options.h.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli_runner.h"

namespace kelvo::test {
namespace {

using Lines = std::vector<std::string>;

// Both paths sit under the data folder that the build passes in as KELVO_TEST_DATA. They are built
// once, when the test binary starts.
const std::string kMarked = std::string(KELVO_TEST_DATA) + "/lineups_marked.xml";
const std::string kNotGiven = std::string(KELVO_TEST_DATA) + "/lineups_not_given.xml";

TEST(KelvoTextMatchCentreTest, Lineups) {
    const CliResult r = runCli({"--page", "lineups", kMarked});
    // ASSERT stops the test here, so the page is never compared against the output of a failed
    // run. The program's stderr is shown as the reason.
    ASSERT_EQ(r.status, 0) << r.err;
    // Each team prints starters, bench and substitutions, with the away side first. The 76' home
    // entry names players missing from the roster, so it prints as the file's own text instead of
    // the "#n Name for #m Name" form.
    const Lines expected = {
        "Away Town (AWY)",
        "  No  Name                     Pos  Min",
        "Starters",
        "  1   Dorn, Pia                GK    62 off 63' goalkeeper 62:00",
        "  3   Kerr, Eli                DF    90",
        "  5   Santos, Lia              MF    60 off 61'",
        "  9   Obi, Tara                FW    71 sent off 71'",
        "Bench",
        "  12  Verhoef, Noor                  30 on 61'",
        "  14  Quinn, Ada                      -",
        "  30  Moss, Gale               GK    28 on 63' goalkeeper 28:00",
        "Substitutions",
        "     61'  #12 Verhoef, Noor for #5 Santos, Lia",
        "     63'  Goalkeeper #30 Moss, Gale for #1 Dorn, Pia",
        "",
        "Home Mill (HOM)",
        "  No  Name                     Pos  Min",
        "Starters",
        "  1   Ona Reyes                GK    90 goalkeeper 90:00",
        "  4   Lotte Brandt             DF    53 off 53'",
        "  7   Kim Hale                 MF    90",
        "  10  Ivy Marsh                FW    80 off 81'",
        "Bench",
        "  16  Mia Stone                      37 on 53'",
        "  18  Bea Lund                       10 on 81'",
        "  20  Cass Doyle                      0",
        "Substitutions",
        "     53'  #16 Mia Stone for #4 Lotte Brandt",
        "     76'  HOM substitution: Zoe Nobody for Ann Nowhere.",
        "     81'  #18 Bea Lund for #10 Ivy Marsh",
    };
    // Only the lines that pageLines returns for the lineups page are compared, not the whole
    // output.
    EXPECT_EQ(pageLines(r.out, "lineups"), expected);
}

TEST(KelvoTextMatchCentreTest, Timeline) {
    const CliResult r = runCli({"--page", "timeline", kMarked});
    ASSERT_EQ(r.status, 0) << r.err;
    // Events run in time order with a team code column, and goals and period ends carry the
    // running score. Stoppage time prints as 90+2', and the Final line has neither minute nor
    // team.
    const Lines expected = {
        "    1'        Start of 1st",
        "   30'  HOM   Goal: Ivy Marsh (Kim Hale), AWY 0, HOM 1",
        "   34'  HOM   Yellow card: Lotte Brandt",
        "   45'        End of 1st, AWY 0, HOM 1",
        "   46'        Start of 2nd",
        "   48'  AWY   Goal: Kerr, Eli, AWY 1, HOM 1",
        "   53'  HOM   Substitution: Mia Stone for Lotte Brandt",
        "   61'  AWY   Substitution: Verhoef, Noor for Santos, Lia",
        "   63'  AWY   Goalkeeper change: Moss, Gale for Dorn, Pia",
        "   71'  AWY   Red card: Obi, Tara",
        "   76'  HOM   HOM substitution: Zoe Nobody for Ann Nowhere.",
        "   81'  HOM   Substitution: Bea Lund for Ivy Marsh",
        " 90+2'  HOM   Goal (penalty): Mia Stone, AWY 1, HOM 2",
        " 90+2'        End of 2nd, AWY 1, HOM 2",
        "              Final, AWY 1, HOM 2",
    };
    EXPECT_EQ(pageLines(r.out, "timeline"), expected);
}

TEST(KelvoTextMatchCentreTest, LineupsNotGiven) {
    const CliResult r = runCli({"--page", "lineups", kNotGiven});
    ASSERT_EQ(r.status, 0) << r.err;
    // A team with no substitutions prints "none" under the heading instead of leaving it empty.
    const Lines expected = {
        "Away Town (AWY)",
        "Line-ups not given",
        "Substitutions",
        "  none",
        "",
        "Home Mill (HOM)",
        "Line-ups not given",
        "Substitutions",
        "     67'  #16 Mia Stone for #4 Lotte Brandt",
    };
    EXPECT_EQ(pageLines(r.out, "lineups"), expected);
}

// The viewer's pages alone by default; the JSON document holds both.
TEST(KelvoTextMatchCentreTest, DefaultOutputAndJson) {
    // With only a file given, neither match-centre heading may appear in the output.
    const CliResult pages = runCli({kMarked});
    ASSERT_EQ(pages.status, 0) << pages.err;
    EXPECT_EQ(pages.out.find("== lineups =="), std::string::npos);
    EXPECT_EQ(pages.out.find("== timeline =="), std::string::npos);
    const CliResult json = runCli({"--json", kMarked});
    ASSERT_EQ(json.status, 0) << json.err;
    // These are substring checks on the JSON text, not a parse. The lineups object must start with
    // gameMinutes 90 and a first team whose side is "V" and whose line-ups are given.
    EXPECT_NE(json.out.find(R"("lineups":{"gameMinutes":90,"teams":[{"side":"V","given":true,)"),
              std::string::npos);
    EXPECT_NE(json.out.find(R"("timeline":[{"type":"periodStart","team":null,"period":1,)"),
              std::string::npos);
    EXPECT_NE(json.out.find(R"("text":"HOM substitution: Zoe Nobody for Ann Nowhere.")"),
              std::string::npos);
    // The document must end with an array, then the close of the top-level object, then exactly
    // one newline.
    EXPECT_EQ(json.out.substr(json.out.size() - 3), "]}\n");
}

// --help names every page --page takes, those beyond the viewer too.
TEST(KelvoTextMatchCentreTest, HelpNamesEveryPage) {
    const CliResult r = runCli({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("Pages: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The 7 skips the length of "Pages: ", and the substring runs to the end of that line. A space
    // is added at each end so that each name below is matched as a whole word, as " lineups ",
    // never inside a longer name.
    const std::string pages = " " + r.out.substr(at + 7, r.out.find('\n', at) - at - 7) + " ";
    // The names gathered here are the general pages, then the player page, then the match-centre
    // pages.
    std::vector<std::string_view> names(cli::kAllPages.begin(), cli::kAllPages.end());
    names.push_back(cli::kPlayerPage);
    names.insert(names.end(), cli::kMatchCentrePages.begin(), cli::kMatchCentrePages.end());
    for (const std::string_view name : names)
        EXPECT_NE(pages.find(" " + std::string(name) + " "), std::string::npos) << name;
}

}  // namespace
}  // namespace kelvo::test
