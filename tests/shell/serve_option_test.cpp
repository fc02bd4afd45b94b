/*
 * Runs parseCommandLine over a table of argument lists and compares the parsed serve flag,
 * address, port and first argument. For rejected lines it checks the usage message instead.
 * Rejected cases still report serve as true, because --serve was present.
 */
#include "shell/serve_option.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// address, port and firstArgument are compared only when ok is true.
struct Case {
    std::vector<std::string_view> args;
    bool serve;
    const char* address;
    int port;
    const char* firstArgument;
    bool ok;
};

const Case kCases[] = {
    {{}, false, "127.0.0.1", 0, "", true},
    {{"game.xml"}, false, "127.0.0.1", 0, "game.xml", true},
    {{"-v"}, false, "127.0.0.1", 0, "-v", true},
    {{"--serve", "8080", "game.xml"}, true, "127.0.0.1", 8080, "game.xml", true},
    {{"--serve", "0.0.0.0:9000", "game.xml"}, true, "0.0.0.0", 9000, "game.xml", true},
    {{"--serve", "[::1]:9000", "g.xml"}, true, "::1", 9000, "g.xml", true},
    {{"--serve", "8080"}, true, "127.0.0.1", 8080, "", true},
    {{"--serve"}, true, "127.0.0.1", 0, "", false},
    {{"--serve", "0", "game.xml"}, true, "127.0.0.1", 0, "", false},
    {{"--serve", "70000", "game.xml"}, true, "127.0.0.1", 0, "", false},
    {{"--serve", "http", "game.xml"}, true, "127.0.0.1", 0, "", false},
    {{"--serve", ":80", "game.xml"}, true, "127.0.0.1", 0, "", false},
};

TEST(ServeOption, CommandLines) {
    for (const Case& c : kCases) {
        std::string shown;
        for (std::string_view a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        // The CommandLine's conversion to bool tells success, and a failure's description equals
        // its error text.
        EXPECT_EQ(static_cast<bool>(line), c.ok);
        EXPECT_EQ(line.serve, c.serve);
        if (!c.ok) {
            EXPECT_EQ(line.error, "usage: Kelvo --serve [ADDRESS:]PORT game.xml");
            EXPECT_EQ(line.description(), line.error);
            continue;
        }
        EXPECT_EQ(line.address, c.address);
        EXPECT_EQ(line.port, c.port);
        EXPECT_EQ(line.firstArgument, c.firstArgument);
    }
}

}  // namespace
}  // namespace kelvo
