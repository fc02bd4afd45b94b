/*
 * Tests kelvo-text's --card option by running the program through runCli and checking each result
 * from outside. Good runs are judged by the width and height read from the PNG header, whether the
 * card is written to a file or to stdout. Bad requests are judged by exit status 2 and the exact
 * one-line message on stderr. Cases that need a card to be drawn are skipped when
 * scoreCardsAvailable() is false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli_runner.h"
#include "pdf/card_png.h"

namespace kelvo::test {
namespace {

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& png) {
    // Under 24 bytes, or without "PNG" at bytes 1 to 3, the result is {0, 0}, so any comparison
    // with a real size fails.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads four bytes at i as a big-endian number: 00 00 04 38 gives 0x438, which is 1080.
    const auto at = [&](std::size_t i) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = value << 8 | static_cast<unsigned char>(png[i + k]);
        return value;
    };
    // Width and height follow the 8-byte signature and the IHDR chunk's length and type, so they
    // sit at offsets 16 and 20.
    return {at(16), at(20)};
}

TEST(KelvoTextCard, WritesTheCardAskedFor) {
    if (!scoreCardsAvailable()) GTEST_SKIP() << "no cairo";
    const struct {
        std::vector<std::string> options;
        std::pair<int, int> size;
    } cases[] = {
        {{"--card", "final"}, {1080, 1080}},
        {{"--card", "goal", "--goal", "2", "--size", "1080x1920"}, {1080, 1920}},
        {{"--card=period", "--period", "1", "--size=1200x630"}, {1200, 630}},
        {{"--card", "lineup", "--team", "V", "--size", "1200x675"}, {1200, 675}},
    };
    for (const auto& c : cases) {
        TempDir out;
        std::vector<std::string> args = c.options;
        args.push_back(out.file("card.png"));
        args.push_back(kSampleGame);
        const CliResult run = runCli(args);
        EXPECT_EQ(run.status, 0) << c.options.front() << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(pngSize(readBytes(out.file("card.png"))), c.size) << c.options.front();
    }
    // "-" as the output sends the PNG to stdout, so the header is read from run.out.
    const CliResult piped = runCli({"--card", "score", "-", kSampleGame});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(pngSize(piped.out), std::make_pair(1080, 1080));
}

TEST(KelvoTextCard, RefusesWhatNamesNoCard) {
    const std::string noGoals = KELVO_TEST_DATA "/cards/no_goals.xml";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--card", "poster", "x.png", kSampleGame},
         "kelvo-text: --card needs final, score, goal, period or lineup (try --help)\n"},
        {{"--card", "final", "--size", "100x100", "x.png", kSampleGame},
         "kelvo-text: --size needs 1080x1080, 1080x1350, 1080x1920, 1200x675 or 1200x630 (try "
         "--help)\n"},
        {{"--card", "final", kSampleGame},
         "kelvo-text: --card needs OUT.png before the game file (try --help)\n"},
        {{"--size", "1080x1080", kSampleGame},
         "kelvo-text: --size, --goal, --team and --logos go with --card (try --help)\n"},
        {{"--card", "final", "--json", "x.png", kSampleGame},
         "kelvo-text: --card goes with neither --model, --json, --pdf nor --moments (try "
         "--help)\n"},
        {{"--card", "final", "a.png", "b.xml", kSampleGame},
         "kelvo-text: more than one game file: " + kSampleGame + " (try --help)\n"},
    };
    // Every case fails in option checking, so none of them needs cairo.
    for (const auto& c : cases) {
        const CliResult run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.front();
        EXPECT_EQ(run.err, c.error);
    }
    // The cases below must try to draw a card, so they need cairo.
    if (!scoreCardsAvailable()) return;
    TempDir out;
    const CliResult none = runCli({"--card", "goal", out.file("goal.png"), noGoals});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "kelvo-text: cannot write " + out.file("goal.png") + ": the game has no goal card\n");
    // A refused card leaves no file behind, not even an empty one.
    EXPECT_TRUE(out.empty());
    // The game file given as the output path is refused before anything is written over it.
    const CliResult over = runCli({"--card", "final", kSampleGame, kSampleGame});
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.err,
              "kelvo-text: will not write the card over its input file: " + kSampleGame + "\n");
}

}  // namespace
}  // namespace kelvo::test
