/*
 * Checks readAnnounceGoals and writeAnnounceGoals against an INI file read through SettingsStore.
 * The flag is the AnnounceGoals key under [Options], and writing it appends that section and key
 * after the existing lines without changing them.
 */
#include "settings/announce_setting.h"

#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

// Only a stored "1" turns the announcements on.
TEST(AnnounceSetting, OffUnlessStoredAsOne) {
    // The key under another section such as [Web] is not read, and an empty file reads as off.
    struct Case {
        const char* file;
        bool on;
    } const cases[] = {
        {"", false},
        {"[Options]\r\nAnnounceGoals=1\r\n", true},
        {"[Options]\r\nAnnounceGoals=0\r\n", false},
        {"[Options]\r\nAnnounceGoals=yes\r\n", false},
        {"[Options]\r\nAnnounceGoals=\r\n", false},
        {"[Web]\r\nAnnounceGoals=1\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        EXPECT_EQ(readAnnounceGoals(SettingsStore(dir.write("ovraso.ini", c.file))), c.on);
    }
}

TEST(AnnounceSetting, WritingAddsOneKeyAndLeavesEveryOtherLineAlone) {
    test::TempDir dir;
    const std::string before = "[Colors]\r\nColorPageback=0x00e1ffff\r\n[Web]\r\nServe=1\r\n";
    const std::string path = dir.write("ovraso.ini", before);
    const SettingsStore settings(path);
    writeAnnounceGoals(settings, true);
    // Read and closed at once: Windows replaces no file that is still open.
    const std::string after = test::readBytes(path);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(before.size()), "[Options]\r\nAnnounceGoals=1\r\n");
    // The same store reads the new value back, and writing false turns it off again.
    EXPECT_TRUE(readAnnounceGoals(settings));
    writeAnnounceGoals(settings, false);
    EXPECT_FALSE(readAnnounceGoals(settings));
}

}  // namespace
}  // namespace kelvo
