/*
 * Runs the kelvo-text program through runCli and checks its exit status, standard error and
 * standard output for argument mistakes, missing, cut-off, oversized and FIFO game files, the
 * --json document, page headings and their order, and the files a run leaves behind. Most tests
 * are tables with one case per row, and SCOPED_TRACE labels each failure with its row. Status 2
 * goes with usage and not-found errors and always with empty output. Status 1 goes with files that
 * exist but cannot be loaded. The killed-run test forks the program itself, so it is built only
 * off Windows.
 */
#include <gtest/gtest.h>
#include <signal.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace kelvo::test {
namespace {

// A game path that is expected to be absent; several rows expect this exact text inside the error
// message.
const std::string kMissing = "/nonexistent-kelvo/game.xml";

// One row: the trace label, the arguments, the expected exit status and the exact expected
// standard error.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
};

// Help wins over a game file but not over a bad option, as "help beside a mistake" ends with
// status 2. Missing season files are reported, but the run still ends with 0. A missing career
// file prints nothing. Season messages come visitor first whatever the argument order, and they
// come before the game file is checked.
std::vector<StatusCase> statusCases() {
    const std::string s = kSampleGame;
    // Suffix on every argument mistake; the missing-file message ends without it.
    const std::string usage = " (try --help)\n";
    return {
        {"whole sample", {s}, 0, ""},
        {"help", {"--help"}, 0, ""},
        {"help beside a game", {s, "-h"}, 0, ""},
        {"help beside a mistake",
         {"--help", "--colour"},
         2,
         "kelvo-text: unknown option: --colour" + usage},
        {"missing game file", {kMissing}, 2, "kelvo-text: no such game file: " + kMissing + "\n"},
        {"no game file", {"--model"}, 2, "kelvo-text: no game file given" + usage},
        {"two game files", {s, "b.xml"}, 2, "kelvo-text: more than one game file: b.xml" + usage},
        {"unknown option", {"--colour", s}, 2, "kelvo-text: unknown option: --colour" + usage},
        {"period not a number",
         {"--period", "2x", s},
         2,
         "kelvo-text: --period needs a whole number" + usage},
        {"value missing", {s, "--period"}, 2, "kelvo-text: --period needs a value" + usage},
        {"paper unknown",
         {"--paper", "b5", s},
         2,
         "kelvo-text: --paper needs a4 or letter" + usage},
        {"bytes with a value", {"--bytes=1", s}, 2, "kelvo-text: --bytes takes no value" + usage},
        {"player without side",
         {"--player", "9", s},
         2,
         "kelvo-text: --player needs V:UNI or H:UNI" + usage},
        {"unknown page", {"--page", "box", s}, 2, "kelvo-text: unknown page: box" + usage},
        {"player page without player",
         {"--page", "player", s},
         2,
         "kelvo-text: --page player needs --player" + usage},
        {"flag with a value", {"--model=yes", s}, 2, "kelvo-text: --model takes no value" + usage},
        {"pdf without a name", {"--pdf=", s}, 2, "kelvo-text: --pdf needs a file name" + usage},
        {"values after =", {"--period=2", "--page=plays", s}, 0, ""},
        {"player without a uniform",
         {"--player", "H:", "--page", "player", s},
         0,
         "Could not locate team=1 uni=\n"},
        {"uniform nobody wears",
         {"--player", "V:77", "--page", "player", s},
         0,
         "Could not locate team=0 uni=77\n"},
        {"missing season file",
         {"--season-v", "/x/v.xml", "--page", "general", s},
         0,
         "Unable to locate season file /x/v.xml\n"},
        {"season files visitor first",
         {"--season-h", "/x/h.xml", "--season-v", "/x/v.xml", "--page", "general", s},
         0,
         "Unable to locate season file /x/v.xml\nUnable to locate season file /x/h.xml\n"},
        {"missing career file is silent", {"--career-v", "/x/c.xml", "--page", "team", s}, 0, ""},
        {"seasons are read before the game",
         {"--season-v", "/x/v.xml", kMissing},
         2,
         "Unable to locate season file /x/v.xml\nkelvo-text: no such game file: " + kMissing +
             "\n"},
    };
}

// Every row must match status and standard error exactly.
TEST(KelvoTextTest, ExitStatusAndMessages) {
    for (const StatusCase& c : statusCases()) {
        SCOPED_TRACE(c.name);
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // A usage or not-found failure must print nothing to standard output.
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// --json prints the web view's game document instead of pages, and fails as the pages would.
TEST(KelvoTextTest, JsonPrintsTheGameDocument) {
    const CliResult r = runCli({"--json", kSampleGame});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the visitor team object.
    EXPECT_EQ(r.out.rfind(R"({"teams":[{"side":"V","id":"RVB","name":"Riverbend Otters")", 0), 0u);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "]}\n");
    // Page headings start with "== ", so their absence shows that no pages were printed alongside
    // the JSON.
    EXPECT_EQ(r.out.find("== "), std::string::npos);
    // A missing game file fails with 2, the same as the page run.
    EXPECT_EQ(runCli({"--json", kSampleGame + ".missing"}).status, 2);
    EXPECT_EQ(runCli({"--json=1", kSampleGame}).err,
              "kelvo-text: --json takes no value (try --help)\n");
}

// --json tells every goal with its fans' minute and the scorer's name and surname, the whole
// description, and every text in UTF-8 whatever the file's encoding.
TEST(KelvoTextTest, JsonTellsTheGameFacts) {
    // Each case pairs a test-data file with fragments that must appear verbatim in its JSON. Some
    // fragments hold raw UTF-8 byte sequences.
    const struct {
        const char* file;
        std::vector<std::string> present;
    } cases[] = {
        {"golden_goal.xml",
         {R"("time":"94:20","minute":"95'","scorer":"10")",
          R"("scorerName":"Eli Kerr","scorerShort":"Kerr")", R"("time":"92:30","minute":"90+3'")",
          "\"name\":\"Z\xc3\xbcrich Lakeside Rovers\"", R"(into the net")"}},
        {"quarters_caps.xml",
         {"\"scorerName\":\"Cara O\xe2\x80\x99Hara\",\"scorerShort\":\"O\xe2\x80\x99Hara\"",
          "Tickets \xe2\x82\xac"
          "5",
          R"("minute":"58'")"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // KELVO_TEST_DATA is the data folder path supplied at build time.
        const CliResult r = runCli({"--json", std::string(KELVO_TEST_DATA "/") + c.file});
        EXPECT_EQ(r.status, 0);
        for (const std::string& part : c.present)
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        EXPECT_EQ(r.out.find("\\u00"), std::string::npos);
    }
}

// A file that exists but was cut off, or is no game file, prints no page and says so.
TEST(KelvoTextTest, IncompleteGameFile) {
    const std::string sample = readBytes(kSampleGame);
    // Offset just past the final closing play tag, so cut.xml keeps every play but loses
    // everything after it.
    const std::size_t lastPlay = sample.rfind("</play>") + std::string_view("</play>").size();
    TempDir files;
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"cut after the last play", files.write("cut.xml", sample.substr(0, lastPlay))},
        {"cut in the middle of a tag", files.write("half.xml", sample.substr(0, 16001))},
        {"empty file", files.write("empty.xml", "")},
        {"a season file", kSourceDir + "/samples/hseas.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is run once with every page and once with a single page; both must fail the
        // same way.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{c.path}, {"--page", "general", c.path}}) {
            const CliResult r = runCli(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "kelvo-text: incomplete game file: " + c.path + "\n");
            EXPECT_EQ(r.out, "");
        }
    }
}

// The model listing shows what a cut-off load left in the model, then the run still fails.
// Files over 64 MB are refused unread: a game says why, a season file is not found.
TEST(KelvoTextTest, FilesTooLargeAreRefused) {
    TempDir files;
    const std::string huge = files.write("huge.xml", "<sogame>");
    // One byte over 64 MiB; the file is sparse, so the test writes almost nothing to disk.
    std::filesystem::resize_file(huge, std::uintmax_t{64} * 1024 * 1024 + 1);  // sparse
    // The game is refused with status 1 even when only the model listing is asked for.
    const CliResult game = runCli({"--model", huge});
    EXPECT_EQ(game.status, 1);
    EXPECT_EQ(game.err, "kelvo-text: The game file is too large: " + huge + " (over 64 MB)\n");
    EXPECT_EQ(game.out, "");
    // The same file given as a season file counts as not found, and the run still prints its page.
    const CliResult season = runCli({"--season-h", huge, "--page", "scoreboard", kSampleGame});
    EXPECT_EQ(season.status, 0);
    EXPECT_EQ(season.err, "Unable to locate season file " + huge + "\n");
}

#ifndef _WIN32
// A FIFO is no game file: the run ends at once instead of waiting for a writer.
TEST(KelvoTextTest, AFifoIsNoGameFile) {
    TempDir files;
    const std::string fifo = files.file("game.xml");
    // A named pipe at the game path; opening it for reading would block until a writer appeared.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const CliResult r = runCli({fifo});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kelvo-text: no such game file: " + fifo + "\n");
}
#endif

// The cut ends just after the last play (7 is the length of "</play>"). The listing still prints
// the 7 goals and period 2 loaded before the cut, yet the status is 1.
TEST(KelvoTextTest, ModelListingOfAnIncompleteLoad) {
    const std::string sample = readBytes(kSampleGame);
    TempDir files;
    const std::string cut = files.write("cut.xml", sample.substr(0, sample.rfind("</play>") + 7));
    const CliResult r = runCli({"--model", cut});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Goals (7)\n"), std::string::npos);
    EXPECT_NE(r.out.find("  1. H prd 1 29:23 scorer \"9\""), std::string::npos);
    EXPECT_NE(r.out.find("Period 2 ("), std::string::npos);
}

// Collects the page names from heading lines. For example "== team ==" (10 characters) gives
// substr(3, 4) = "team".
std::vector<std::string> headings(const std::string& out) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(out)) {
        if (line.rfind("== ", 0) == 0) found.push_back(line.substr(3, line.size() - 6));
    }
    return found;
}

// With no --page, every page is printed in tab order. --player adds a player page at the end
// unless --page places it. --page alone prints just the pages named, in the order given.
TEST(KelvoTextTest, PagesPrintedAndTheirOrder) {
    const std::string s = kSampleGame;
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> pages;
    } cases[] = {
        {"every page in tab order",
         {s},
         {"general", "summary", "team", "home", "visitor", "plays", "scoring", "scoreboard"}},
        {"pages as asked", {"--page", "scoring", "--page", "general", s}, {"scoring", "general"}},
        {"model alone", {"--model", s}, {}},
        {"model and a page", {"--model", "--page", "team", s}, {"team"}},
        {"player after every page",
         {"--player", "H:9", s},
         {"general", "summary", "team", "home", "visitor", "plays", "scoring", "scoreboard",
          "player"}},
        {"player where asked",
         {"--player", "V:1", "--page", "player", "--page", "team", s},
         {"player", "team"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = runCli(c.args);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(headings(r.out), c.pages);
        // The model listing, which starts with "Teams", must come first exactly when --model is
        // the first argument.
        const bool model = c.args.front() == "--model";
        EXPECT_EQ(r.out.rfind("Teams\n", 0) == 0, model);
    }
}

// The run leaves nothing behind: its work copy lives in the temporary folder and is removed.
TEST(KelvoTextTest, LeavesNoFilesBehind) {
    // Separate working and temporary folders for the runs; both must stay empty, and the sample
    // file must stay byte for byte the same.
    TempDir cwd;
    TempDir tmp;
    const std::string before = readBytes(kSampleGame);
    // A missing game file is run as well, so failing runs are checked too.
    for (const std::string& game : {kSampleGame, kMissing}) {
        runCli({"--model", game}, cwd, tmp);
        runCli({"--page", "summary", game}, cwd, tmp);
    }
    EXPECT_TRUE(cwd.empty());
    EXPECT_TRUE(tmp.empty());
    EXPECT_EQ(readBytes(kSampleGame), before);
}

#ifndef _WIN32  // the run is forked and killed as POSIX does it
// The game is read where it lies: a run killed halfway, here while it reads a large game, leaves
// nothing in the temporary folder at any moment.
TEST(KelvoTextTest, AKilledRunLeavesNoFileBehind) {
    TempDir files;
    std::string plays;
    // 60000 plays make reading slow enough for the run to be caught partway.
    for (int i = 0; i < 60000; ++i)
        plays += "<play vh=\"H\" clock=\"10:00\" text=\"Shot by Lee, Ann number " +
                 std::to_string(i) + "\"></play>\n";
    const std::string game =
        files.write("big.xml", "<sogame><status period=\"1\"/><plays><period number=\"1\">\n" +
                                   plays + "</period></plays></sogame>\n");
    TempDir cwd;
    TempDir tmp;
    const pid_t run = fork();
    if (run == 0) {
        // 126 marks a failed chdir in the child.
        if (chdir(cwd.path().c_str()) != 0) _exit(126);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // Standard output goes to /dev/null so the pages do not fill the test's output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        std::string exe = KELVO_TEXT_EXE;
        execl(exe.c_str(), exe.c_str(), "--page", "plays", game.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails.
        _exit(127);
    }
    bool leftAFile = false;
    int status = 0;
    // Checks both folders about every millisecond for up to 200 rounds, and stops early once the
    // child has ended.
    for (int poll = 0; poll < 200 && waitpid(run, &status, WNOHANG) == 0; ++poll) {
        leftAFile = leftAFile || !tmp.empty() || !cwd.empty();
        usleep(1000);
    }
    // Stops a run still reading with SIGTERM, then reaps it before the final checks.
    kill(run, SIGTERM);
    waitpid(run, &status, 0);
    EXPECT_FALSE(leftAFile);
    EXPECT_TRUE(tmp.empty());
    EXPECT_TRUE(cwd.empty());
}
#endif

}  // namespace
}  // namespace kelvo::test
