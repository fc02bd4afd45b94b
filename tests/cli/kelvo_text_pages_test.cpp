#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace kelvo::test {
namespace {

using Lines = std::vector<std::string>;

// Labels print their line breaks as newlines, lists one line per line.
TEST(KelvoTextPagesTest, ScoreboardOfTheSample) {
    const CliResult r = runCli({"--page", "scoreboard", kSampleGame});
    ASSERT_EQ(r.status, 0);
    const Lines expected = {
        "Riverbend Otters vs Hollin Larks, 09/27/2025 at Marsh Field, Hollin",
        kSampleGame,
        "HOL",
        "7",
        "2",
        "RVB",
        "0",
        "                     Shots Saves Fouls Corners Offsides",
        "Riverbend Otters....     9     7    14       4        2",
        "Hollin Larks........    22     5    11       8        3",
        "Hollin Larks stay unbeaten at home",
        "91:54  End of game.",
    };
    EXPECT_EQ(pageLines(r.out, "scoreboard"), expected);
}

// A label whose text ends with a line break yields one empty line more.
TEST(KelvoTextPagesTest, LabelEndingInALineBreak) {
    const CliResult r = runCli({"--page", "team", kSampleGame});
    ASSERT_EQ(r.status, 0);
    const Lines page = pageLines(r.out, "team");
    const Lines head(page.begin(), page.begin() + 9);
    EXPECT_EQ(head, (Lines{"Hollin Larks", "22", "5", "11", "8", "3", "", "Shots", "Saves"}));
}

// With --bytes, names are written as the bytes the file holds, with no change of character set.
TEST(KelvoTextPagesTest, EightBitNamesPassThrough) {
    const CliResult r = runCli({"--bytes", "--page", "general", kSampleGame});
    ASSERT_EQ(r.status, 0);
    const Lines page = pageLines(r.out, "general");
    EXPECT_NE(std::find(page.begin(), page.end(),
                        "4  Castell, Ren\xe9"
                        "e"),
              page.end());
    EXPECT_NE(std::find(page.begin(), page.end(), "8  O'Dell, Kit"), page.end());
}

// Any period may be asked for: the sample has plays in periods 1 and 2 only. Period 1 holds 63
// entries, four of them wrapped onto a second line; period 2 holds 76, one wrapped onto three
// lines and three onto two.
TEST(KelvoTextPagesTest, PeriodOfThePlayByPlay) {
    const struct {
        const char* period;
        std::string heading;
        std::size_t lines;
    } cases[] = {
        {"1", " 1st Period ", 1 + 67},
        {"2", " 2nd Period ", 1 + 81},
        {"3", " OT Period ", 1},
        {"0", "  Period ", 1},
        {"7", "", 1},
        {"100", "", 1},
        {"-1", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const CliResult r = runCli({"--period", c.period, "--page", "plays", kSampleGame});
        ASSERT_EQ(r.status, 0);
        const Lines page = pageLines(r.out, "plays");
        ASSERT_FALSE(page.empty());
        if (!c.heading.empty()) {
            EXPECT_EQ(page.front(), c.heading);
        }
        EXPECT_EQ(page.size(), c.lines);
    }
}

// The player window after View with the home season and career files: the game's goalie line,
// and the season and career lines with this game added.
TEST(KelvoTextPagesTest, PlayerWithSeasonAndCareer) {
    const CliResult r = runCli({"--season-h", kSourceDir + "/samples/hseas.xml", "--career-h",
                                kSourceDir + "/samples/hcar.xml", "--player", "H:00", "--page",
                                "player", kSampleGame});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const Lines page = pageLines(r.out, "player");
    ASSERT_GE(page.size(), 14u);
    EXPECT_EQ(page[0], "#00 - Tess Marlow");
    EXPECT_EQ(page[1], "Game statistics for #00 - Tess Marlow");
    const Lines goalie(page.begin() + 9, page.begin() + 14);
    EXPECT_EQ(goalie, (Lines{
                          "        GP  Minutes  GA GAAvg Saves   Record Sho",
                          "",
                          "Game     1    90:00   0  0.00     5             ",
                          "Season  11   806:47   8  0.89    36    8-2-1   4",
                          "Career  28  2336:47  27  1.04   106   18-7-3   9",
                      }));
    EXPECT_EQ(page[14], "Plays involving #00 - Tess Marlow");
    EXPECT_EQ(page[15], "1st period");
    EXPECT_EQ(page[16], "  08:02  Goal kick by HOL Tess Marlow.");
}

// The roster holds names cut to 20 characters; goals and cautions naming the whole name still
// find the player.
TEST(KelvoTextPagesTest, NamesLongerThanTheRosterFieldKeepTheirGoalsAndCautions) {
    TempDir files;
    const std::string game = files.write(
        "long.xml",
        "<sogame><venue visid=\"VIS\" homeid=\"HOL\" visname=\"Visitors\" homename=\"Holders\"/>"
        "<status period=\"2\"/>"
        "<team vh=\"V\" id=\"VIS\" name=\"Visitors\"><player uni=\"3\" name=\"Bo "
        "Vale\"></player></team>"
        "<team vh=\"H\" id=\"HOL\" name=\"Holders\">"
        "<player uni=\"6\" name=\"Constantina Featherstone\"></player>"
        "<player uni=\"8\" name=\"Ann Lee\"></player>"
        "</team><scores>"
        "<score vh=\"H\" prd=\"1\" time=\"12:00\" name=\"Constantina Featherstone\" "
        "assist1=\"Ann Lee\" seasong=\"6\"/>"
        "<score vh=\"H\" prd=\"2\" time=\"50:00\" name=\"Ann Lee\" "
        "assist1=\"Constantina Featherstone\"/></scores>"
        "<penalties><pen vh=\"H\" prd=\"2\" time=\"60:00\" name=\"Constantina Featherstone\" "
        "type=\"YELLOW\"/></penalties></sogame>\n");
    const CliResult r = runCli({"--page", "scoring", game});
    ASSERT_EQ(r.status, 0) << r.err;
    const Lines expected = {
        " Scoring summary",
        "H 1. 1st 12:00 HOL-Constantina Feathers (6) (from Ann Lee)",
        "H 2. 2nd 50:00 HOL-Ann Lee (from Constantina Feathers)",
        " Cautions/ejections",
        "2nd 60:00 YC HOL-Constantina Feathers",
    };
    EXPECT_EQ(pageLines(r.out, "scoring"), expected);
}

// A game whose home side has Zoë in the declared encoding (or none), and Ann beside her.
std::string gameWithZoe(const std::string& declaration, const std::string& zoe) {
    return declaration +
           "<sogame><venue visid=\"VIS\" homeid=\"HOL\" visname=\"Visitors\" "
           "homename=\"Holders\"/><status period=\"1\"/><team vh=\"V\" id=\"VIS\" "
           "name=\"Visitors\"/><team vh=\"H\" id=\"HOL\" name=\"Holders\"><player uni=\"7\" "
           "name=\"" +
           zoe +
           " Kettering\" gp=\"1\"><shots sh=\"2\" g=\"1\"/></player><player uni=\"9\" "
           "name=\"Ann Lee\" gp=\"1\"><shots sh=\"3\"/></player></team></sogame>\n";
}

// Pages are written in UTF-8 from the file's declared encoding, their columns counted in
// characters; --bytes writes the model's bytes.
TEST(KelvoTextPagesTest, Utf8FromTheDeclaredEncoding) {
    TempDir files;
    const std::string utf8Zoe = "Zo\xc3\xab";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string figures = "     1   0     2   0     -  0  0";
    const struct {
        const char* name;
        std::string game;
        std::vector<std::string> args;
        std::string line;  // her line on the home stats page
    } cases[] = {
        {"ISO-8859-1",
         gameWithZoe("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "Zo\xeb"),
         {},
         "7  " + utf8Zoe + " Kettering            1   0     2   0     -  0  0"},
        {"windows-1252",
         gameWithZoe("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n", "Zo\xeb"),
         {},
         "7  " + utf8Zoe + " Kettering            1   0     2   0     -  0  0"},
        {"undeclared",
         gameWithZoe("", "Zo\xeb"),
         {},
         "7  " + utf8Zoe + " Kettering            1   0     2   0     -  0  0"},
        {"ISO-8859-1 as bytes",
         gameWithZoe("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "Zo\xeb"),
         {"--bytes"},
         "7  Zo\xeb Kettering            1   0     2   0     -  0  0"},
        {"UTF-8", gameWithZoe(utf8, utf8Zoe), {}, "7  " + utf8Zoe + " Kettering       " + figures},
        {"UTF-8 as bytes",
         gameWithZoe(utf8, utf8Zoe),
         {"--bytes"},
         "7  " + utf8Zoe + " Kettering      " + figures},
        // 24 characters, cut to the model's 20 characters, or to its 20 bytes as bytes.
        {"UTF-8 beyond 20 bytes",
         gameWithZoe(utf8,
                     "\xc3\x87"
                     "elik-\xc3\x96zdemir,"),
         {},
         "7  \xc3\x87"
         "elik-\xc3\x96zdemir, Kette" +
             figures},
        {"UTF-8 beyond 20 bytes as bytes",
         gameWithZoe(utf8,
                     "\xc3\x87"
                     "elik-\xc3\x96zdemir,"),
         {"--bytes"},
         "7  \xc3\x87"
         "elik-\xc3\x96zdemir, Ket" +
             figures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--page", "home", files.write("zoe.xml", c.game)});
        const CliResult r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const Lines page = pageLines(r.out, "home");
        ASSERT_GE(page.size(), 4u);
        EXPECT_EQ(page[2], c.line);
        EXPECT_EQ(page[3], "9  Ann Lee                  0   0     3   0     -  0  0");
    }
}

// A UTF-8 game file's texts pass through as they are.
TEST(KelvoTextPagesTest, Utf8GameFilePassesThrough) {
    TempDir files;
    const std::string game = files.write(
        "utf8.xml", gameWithZoe("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "Zo\xc3\xab"));
    const CliResult text = runCli({"--page", "general", game});
    const CliResult bytes = runCli({"--bytes", "--page", "general", game});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, bytes.out);
    EXPECT_NE(text.out.find("7  Zo\xc3\xab Kettering\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::test
