/*
 * Drives parseServeOptions over command lines and checks the ServeOptions it returns: the error
 * text (empty when the line is accepted), the listen address and port, the game or games, folders,
 * limits, colours and alert settings. A result converts to true unless its status is invalid, so
 * the table-driven tests compare fields only after that check passes. Help is a status of its own
 * that still converts to true. Several rules tie options such as --cards, --push and the
 * statistics files to a single game.
 */
#include "serve/serve_options.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace kelvo {
namespace {

// One table row: the arguments, the expected error and, for accepted lines, the expected listen
// address, port, publish folder and game.
struct Case {
    std::vector<std::string_view> args;
    const char* error;  // "" when the command line is right
    const char* address;
    int port;
    const char* publish;
    const char* game;
};

const Case kCases[] = {
    {{"game.xml"}, "", "127.0.0.1", 8080, "", "game.xml"},
    {{"--listen", "0.0.0.0:9000", "--publish", "/srv/pub", "@lookup.txt"},
     "",
     "0.0.0.0",
     9000,
     "/srv/pub",
     "@lookup.txt"},
    {{"--listen", "127.0.0.1:0", "http://host/game.xml"},
     "",
     "127.0.0.1",
     0,
     "",
     "http://host/game.xml"},
    {{}, "no game file", "", 0, "", ""},
    {{"--listen", "nonsense", "game.xml"}, "not an address and port: nonsense", "", 0, "", ""},
    {{"--listen"}, "--listen needs a value", "", 0, "", ""},
    {{"--publish", "", "game.xml"}, "--publish needs a value", "", 0, "", ""},
    {{"--bogus", "game.xml"}, "unknown option --bogus", "", 0, "", ""},
    {{"--bogus"}, "unknown option --bogus", "", 0, "", ""},
    {{"a.xml", "b.xml"}, "", "127.0.0.1", 8080, "", "a.xml"},
    {{"a.xml", "b.xml", "a.xml"}, "the same game twice: a.xml", "", 0, "", ""},
    {{"--games", "/srv/games"}, "", "127.0.0.1", 8080, "", ""},
    {{"--games"}, "--games needs a value", "", 0, "", ""},
    {{"--games", "/srv/games", ""}, "", "127.0.0.1", 8080, "", ""},
    {{""}, "no game file", "", 0, "", ""},
    {{"--season-v", "v.xml", "a.xml", "b.xml"},
     "season and career files go with a single game",
     "",
     0,
     "",
     ""},
    {{"--push", "http://127.0.0.1:9/pub", "--games", "/srv/games"},
     "--push goes with a single game",
     "",
     0,
     "",
     ""},
    {{"--push", "ftp://host/pub", "game.xml"},
     "not an http:// address to push to: ftp://host/pub",
     "",
     0,
     "",
     ""},
    {{"--push"}, "--push needs a value", "", 0, "", ""},
};

TEST(ServeOptions, CommandLines) {
    for (const Case& c : kCases) {
        std::string shown;
        // Joins the arguments with trailing spaces so that a failing row names its command line in
        // the trace.
        for (std::string_view a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const ServeOptions options = parseServeOptions(c.args);
        EXPECT_EQ(options.error, c.error);
        // The fields of a refused command line are not compared.
        if (!options) continue;
        EXPECT_EQ(options.listen.address, c.address);
        EXPECT_EQ(options.listen.port, c.port);
        EXPECT_EQ(options.publishFolder, c.publish);
        EXPECT_EQ(options.game, c.game);
    }
}

// --help wins over what follows it, not over a mistake before it.
TEST(ServeOptions, HelpIsNoMistake) {
    const struct {
        std::vector<std::string_view> args;
        ServeOptions::Status status;
        const char* description;
    } cases[] = {
        {{"game.xml"}, ServeOptions::Status::kValid, "valid"},
        {{"--help"}, ServeOptions::Status::kHelp, "help"},
        {{"game.xml", "-h", "--bogus"}, ServeOptions::Status::kHelp, "help"},
        {{"--bogus", "--help"}, ServeOptions::Status::kInvalid, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const ServeOptions options = parseServeOptions(c.args);
        EXPECT_EQ(options.status, c.status);
        // Help converts to true like a valid line, so a caller that checks only the bool must also
        // look at status to tell help from a game to serve.
        EXPECT_EQ(static_cast<bool>(options), c.status != ServeOptions::Status::kInvalid);
        // description() gives the error text for an invalid line and a fixed word for the valid
        // and help statuses.
        EXPECT_EQ(options.description(), c.description);
    }
}

TEST(ServeOptions, SeveralGamesOrAFolderOfThem) {
    const ServeOptions one = parseServeOptions({"a.xml"});
    // A single game file is not several games.
    EXPECT_FALSE(one.followsSeveralGames());
    const ServeOptions two = parseServeOptions({"a.xml", "@live.txt"});
    // games keeps every game argument in order, including a lookup entry that starts with @.
    EXPECT_EQ(two.games, (std::vector<std::string>{"a.xml", "@live.txt"}));
    EXPECT_TRUE(two.followsSeveralGames());
    // A games folder plus one extra file counts as several games, and the extra file goes into
    // games rather than being dropped.
    const ServeOptions folder = parseServeOptions({"--games", "/srv/games", "extra.xml"});
    EXPECT_EQ(folder.gamesFolder, "/srv/games");
    EXPECT_EQ(folder.games, std::vector<std::string>{"extra.xml"});
    EXPECT_TRUE(folder.followsSeveralGames());
}

TEST(ServeOptions, PublishDelay) {
    // The delay is whole seconds from 0 to 600 inclusive. 601 and non-numeric text get the same
    // range message, and without the option it stays 0. --publish-delay is also accepted without
    // --publish.
    const struct {
        std::vector<std::string_view> args;
        const char* error;
        int delay;
    } cases[] = {
        {{"game.xml"}, "", 0},
        {{"--publish", "/srv/pub", "--publish-delay", "30", "game.xml"}, "", 30},
        {{"--publish-delay", "600", "game.xml"}, "", 600},
        {{"--publish-delay", "601", "game.xml"}, "--publish-delay is 0 to 600 seconds: 601", 0},
        {{"--publish-delay", "x", "game.xml"}, "--publish-delay is 0 to 600 seconds: x", 0},
        {{"--publish-delay"}, "--publish-delay needs a value", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ServeOptions options = parseServeOptions(c.args);
        EXPECT_EQ(options.error, c.error);
        if (options) {
            EXPECT_EQ(options.publishDelay, c.delay);
        }
    }
}

TEST(ServeOptions, MaxGames) {
    EXPECT_EQ(parseServeOptions({"--games", "/srv/games"}).maxGames,
              ServeOptions::kDefaultMaxGames);
    // --max-games may come before --games and here takes 3000.
    EXPECT_EQ(parseServeOptions({"--max-games", "3000", "--games", "/srv/games"}).maxGames, 3000u);
    // Zero, a negative count and text all give the same positive-number error, quoting the value
    // as it was given.
    for (const char* count : {"0", "-1", "many"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(parseServeOptions({"--max-games", count, "--games", "/srv/games"}).error,
                  std::string("--max-games needs a positive number: ") + count);
    }
    // The usage text must name the option together with its argument.
    EXPECT_NE(std::string_view(ServeOptions::kUsage).find("[--max-games N]"), std::string::npos);
}

TEST(ServeOptions, GoalAlertsNeedAContactAndTakeTheirBounds) {
    // Without --vapid-subject the subject is empty, the per-game alert count keeps its default and
    // loopback pushes are off.
    const ServeOptions off = parseServeOptions({"game.xml"});
    EXPECT_EQ(off.vapidSubject, "");
    EXPECT_EQ(off.alertsPerGame, ServeOptions::kDefaultAlertsPerGame);
    EXPECT_FALSE(off.pushAllowLoopback);
    // Every alert option together on one line, checked field by field below; --push-allow-loopback
    // is a flag that takes no value.
    const ServeOptions on =
        parseServeOptions({"--vapid-subject", "mailto:scores@example.org", "--state-dir",
                           "/var/lib/kelvo/alerts", "--alerts-per-game", "500", "--alerts-max",
                           "900", "--alerts-per-minute", "30", "--push-connections", "4",
                           "--push-allow-loopback", "--push-ca-file", "ca.pem", "game.xml"});
    ASSERT_TRUE(on) << on.error;
    EXPECT_EQ(on.vapidSubject, "mailto:scores@example.org");
    EXPECT_EQ(on.stateFolder, "/var/lib/kelvo/alerts");
    EXPECT_EQ(on.alertsPerGame, 500u);
    EXPECT_EQ(on.alertsMax, 900u);
    EXPECT_EQ(on.alertsPerMinute, 30u);
    EXPECT_EQ(on.pushConnections, 4u);
    EXPECT_TRUE(on.pushAllowLoopback);
    EXPECT_EQ(on.pushCaFile, "ca.pem");
    EXPECT_TRUE(parseServeOptions({"--vapid-subject", "https://example.org/contact", "g.xml"}));
    for (const char* subject : {"scores@example.org", "mailto:", "http://example.org"}) {
        EXPECT_EQ(parseServeOptions({"--vapid-subject", subject, "game.xml"}).error,
                  std::string("--vapid-subject is a mailto: or https:// address: ") + subject);
    }
    EXPECT_EQ(parseServeOptions({"--alerts-max", "0", "game.xml"}).error,
              "--alerts-max needs a positive number: 0");
    // The longer help text, not just the usage, must list the subject option.
    EXPECT_NE(std::string_view(ServeOptions::kHelp).find("--vapid-subject"), std::string::npos);
}

TEST(ServeOptions, PushAddressNamesItsChannel) {
    const ServeOptions options =
        parseServeOptions({"--push", "http://127.0.0.1:8081/pub/game", "game.xml"});
    ASSERT_TRUE(options) << options.error;
    ASSERT_TRUE(options.push);
    // The push target keeps only the path of the address, without its scheme, host and port.
    EXPECT_EQ(options.push->target, "/pub/game");
    // push holds nothing unless --push is given.
    EXPECT_FALSE(parseServeOptions({"game.xml"}).push);
}

TEST(ServeOptions, StatisticsFilesGoToTheirTeams) {
    const ServeOptions options =
        parseServeOptions({"--season-v", "sv.xml", "--season-h", "sh.xml", "--career-v", "cv.xml",
                           "--career-h", "ch.xml", "game.xml"});
    ASSERT_TRUE(options) << options.error;
    // The -v file lands first in each array and the -h file second.
    EXPECT_EQ(options.seasonFile, (std::array<std::string, 2>{"sv.xml", "sh.xml"}));
    EXPECT_EQ(options.careerFile, (std::array<std::string, 2>{"cv.xml", "ch.xml"}));
}

TEST(ServeOptions, PublishOverFetchFolderAndPerAddressLimits) {
    const ServeOptions options = parseServeOptions(
        {"--publish", "/srv/pub", "--publish-over", "--fetch-dir", "/var/cache/k",
         "--streams-per-address", "500", "--connections-per-address", "900", "http://h/g.xml"});
    ASSERT_TRUE(options) << options.error;
    EXPECT_TRUE(options.publishOver);
    EXPECT_EQ(options.fetchFolder, "/var/cache/k");
    EXPECT_EQ(options.limits.streamsPerAddress, 500u);
    EXPECT_EQ(options.limits.connectionsPerAddress, 900u);
    // Without these options publishOver is off and the per-address limits are the web server's own
    // defaults.
    const ServeOptions defaults = parseServeOptions({"game.xml"});
    EXPECT_FALSE(defaults.publishOver);
    EXPECT_EQ(defaults.limits.streamsPerAddress, web::kStreamsPerAddress);
    EXPECT_EQ(defaults.limits.connectionsPerAddress, web::kConnectionsPerAddress);
    // A ten-digit count is refused just like zero, negative and non-numeric ones, so a count that
    // large is out of range too.
    for (const char* count : {"0", "-1", "many", "1234567890"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(parseServeOptions({"--streams-per-address", count, "game.xml"}).error,
                  std::string("--streams-per-address needs a positive number: ") + count);
    }
}

// The cards folder and the logos; a folder of cards is one game's.
TEST(ServeOptions, CardsAndLogos) {
    const ServeOptions options =
        parseServeOptions({"--cards", "/srv/cards", "--logos", "/srv/logos", "game.xml"});
    ASSERT_TRUE(options) << options.error;
    EXPECT_EQ(options.cardsFolder, "/srv/cards");
    EXPECT_EQ(options.logoFolder, "/srv/logos");
    // Cards belong to one game, so --cards with two game files is refused; logos are allowed with
    // several games.
    EXPECT_EQ(parseServeOptions({"--cards", "/srv/cards", "a.xml", "b.xml"}).error,
              "--cards goes with a single game");
    EXPECT_TRUE(parseServeOptions({"--logos", "/srv/logos", "a.xml", "b.xml"}));
    // An option given as the last argument still needs its value, even when the game file came
    // before it.
    EXPECT_EQ(parseServeOptions({"game.xml", "--cards"}).error, "--cards needs a value");
}

TEST(ServeOptions, TeamColours) {
    const struct {
        std::string_view value;
        const char* error;
        const char* visitor;
        const char* home;
    } cases[] = {
        {"V=#112233,H=#AaBbCc", "", "#112233", "#AaBbCc"},
        {"H=#ffffff", "", "", "#ffffff"},
        {"V=#12345", "not team colours V=#rrggbb,H=#rrggbb: V=#12345", "", ""},
        {"X=#123456", "not team colours V=#rrggbb,H=#rrggbb: X=#123456", "", ""},
        {"V=red", "not team colours V=#rrggbb,H=#rrggbb: V=red", "", ""},
    };
    // The --colors value holds V= and H= parts joined by a comma, each a hash and six hex digits
    // in either letter case, kept as written. Either part may be left out. Five digits, another
    // team letter or a colour name each give one error that quotes the whole value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ServeOptions options = parseServeOptions({"--colors", c.value, "game.xml"});
        EXPECT_EQ(options.error, c.error);
        if (!options) continue;
        EXPECT_EQ(options.colors.visitor, c.visitor);
        EXPECT_EQ(options.colors.home, c.home);
    }
}

// A colours file: each team's colour by its code; a bad line ends the start with its number.
TEST(ServeOptions, TeamColoursFile) {
    const test::TempDir folder;
    // A line starting with # and a blank line are skipped; on reading, codes are upper-cased and
    // colours lower-cased.
    const std::string good = folder.write("teams.txt", "# teams\nHOL #7a1f2b\n\nrvb #1E7A3C\n");
    const std::string bad = folder.write("bad.txt", "HOL #7a1f2b\nRVB blue\nDUN\n");
    // --team-colors also works with a games folder instead of a game file.
    const ServeOptions options = parseServeOptions({"--team-colors", good, "--games", "/srv"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.colors.teams, (TeamColorMap{{"HOL", "#7a1f2b"}, {"RVB", "#1e7a3c"}}));
    // Every bad line is reported with its number in one error, joined by semicolons; a code with
    // no colour counts as a bad line.
    EXPECT_EQ(parseServeOptions({"--team-colors", bad, "game.xml"}).error,
              "team colours file " + bad +
                  ": line 2: not a colour #rrggbb for RVB; line 3: not a colour #rrggbb for DUN");
    // A path inside the temporary folder that is never written.
    const std::string missing = folder.file("none.txt");
    EXPECT_EQ(parseServeOptions({"--team-colors", missing, "game.xml"}).error,
              "cannot read the team colours file " + missing);
}

}  // namespace
}  // namespace kelvo
