/*
 * Checks how settingsFolder chooses between a start directory and a user folder. Each parameter
 * row says whether anything can be created in the start directory and which user folder is
 * offered. The test compares the returned path with the expected one. When the user folder is
 * chosen it must exist afterwards, and a writable start directory must be left empty.
 */
#include "settings/settings_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* what;
    bool startWritable;  // false: the start directory's name is taken by a file
    // Relative to the temporary directory; an empty string means no user folder is offered, and an
    // empty std::string is passed.
    const char* userFolder;
    bool expectUserFolder;
};

class SettingsFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SettingsFolderTest, StartDirectoryUnlessNothingCanBeCreatedThere) {
    const FolderCase& c = GetParam();
    test::TempDir dir;
    fs::create_directory(dir.path() / "start");
    // For a case that is not writable, start is the path of a plain file written here, so nothing
    // can be created beneath it.
    const std::string start = c.startWritable ? dir.file("start") : dir.write("not-a-folder", "x");
    const std::string user =
        *c.userFolder ? (dir.path() / c.userFolder).generic_string() : std::string();

    const std::string chosen = settingsFolder(start, user);

    EXPECT_EQ(chosen, c.expectUserFolder ? user : start) << c.what;
    if (c.expectUserFolder) {
        EXPECT_TRUE(fs::is_directory(user)) << c.what;
    }
    // The probe leaves nothing behind.
    if (c.startWritable) {
        EXPECT_TRUE(fs::is_empty(start)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFolderTest,
    ::testing::Values(
        FolderCase{"writable start directory", true, "Users/AppData/Kelvo", false},
        FolderCase{"no user folder on this system", false, "", false},
        FolderCase{"user folder made when missing", false, "Users/AppData/Kelvo", true},
        FolderCase{"user folder that cannot be made", false, "not-a-folder/Kelvo", false}),
    [](const ::testing::TestParamInfo<FolderCase>& info) {
        // Test names may hold only letters, digits and '_', so every other character of the
        // description becomes '_', e.g. "writable start directory" becomes
        // "writable_start_directory".
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace kelvo
