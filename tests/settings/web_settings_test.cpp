/*
 * Tests reading and writing the web-serving options through a SettingsStore. With no section, the
 * defaults apply. Written values must round-trip without disturbing other lines, and stored ports
 * outside the usable range fall back to the default.
 */
#include "settings/web_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "settings/settings_store.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WebSettings, AMissingSectionMeansOffOnlyThisComputerPort8080) {
    test::TempDir dir;
    const WebSettings web = readWebSettings(SettingsStore(dir.file("ovraso.ini")));
    EXPECT_FALSE(web.serve);
    EXPECT_FALSE(web.network);
    EXPECT_EQ(web.port, 8080);
    // With network off the server listens only on the loopback address.
    EXPECT_EQ(web.bindAddress(), "127.0.0.1");
}

TEST(WebSettings, WritingAddsTheWebSectionAndLeavesEveryOtherLineAlone) {
    test::TempDir dir;
    const std::string before =
        "[Colors]\r\nColorPageback=0x00e1ffff\r\n[Options]\r\nLeft=10\r\nTop=20\r\n";
    const std::string path = dir.write("ovraso.ini", before);
    const SettingsStore settings(path);
    writeWebSettings(
        settings, WebSettings{.serve = true, .network = true, .port = 9090, .publishFolder = {}});
    const std::string after = fileText(path);
    // The old text must stay an exact prefix, so the web section is added after every existing
    // line.
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("[Web]"), std::string::npos);
    const WebSettings web = readWebSettings(settings);
    EXPECT_EQ(web,
              (WebSettings{.serve = true, .network = true, .port = 9090, .publishFolder = {}}));
    // With network on the bind address is every interface.
    EXPECT_EQ(web.bindAddress(), "0.0.0.0");
}

TEST(WebSettings, AnUnusablePortReadsAsTheDefault) {
    const struct {
        const char* stored;
        int port;
    } cases[] = {{"80", 80},   {"65535", 65535}, {"0", 8080}, {"65536", 8080},
                 {"-1", 8080}, {"80x", 8080},    {"", 8080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempDir dir;
        const std::string path =
            dir.write("ovraso.ini", std::string("[Web]\r\nPort=") + c.stored + "\r\n");
        EXPECT_EQ(readWebSettings(SettingsStore(path)).port, c.port);
    }
}

}  // namespace
}  // namespace kelvo
