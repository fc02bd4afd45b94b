/*
 * Tests the plain rules behind the main window: trimming field text, reading a stored run number,
 * picking the folder a browse dialog opens in, resolving a lookup file to a game file, and
 * claiming a run number along with its work copy. Most tests are tables of cases, each fed to one
 * function and checked against its expected result. The lookup tests write into a temporary folder
 * that each test creates and removes. The run-number tests point a settings store at a temporary
 * start folder and read back the "Sequence" key of section "XML" after each claim. The last test
 * forks two processes and releases them through one pipe, so their claims race.
 */
#include "shell/main_window_rules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "live/lookup_file.h"
#include "settings/run_numbers.h"
#include "settings/settings_store.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

// Blanks and control bytes, including 0x01, 0x1f and 0x7f, are cut from both ends only. Inner
// blanks stay, and so do bytes above 0x7f, so the two UTF-8 bytes of the é in "café " survive.
TEST(MainWindowRules, FieldsLoseOuterBlanksAndControlCharacters) {
    struct Case {
        const char* text;
        const char* trimmed;
    } const cases[] = {
        {"", ""},
        {"   ", ""},
        {"  /games/g.xml \t\r\n", "/games/g.xml"},
        {"\x01@lookup.txt\x1f", "@lookup.txt"},
        {"\x7f/games/g.xml\x7f\x7f", "/games/g.xml"},
        {"a b", "a b"},
        {"caf\xc3\xa9 ", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        // Each case's input is named in any failure, so one bad row shows which text broke.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimField(c.text), c.trimmed);
    }
}

// Only a plain number names the work copy: "../elsewhere/victim.xml" would be written and removed
// outside the start folder.
TEST(MainWindowRules, OnlyAPlainNumberIsARunNumber) {
    // Only unsigned ASCII digits count, and leading zeros are allowed ("007" gives 7). Blanks,
    // signs, trailing letters and separators all give 0. Eighteen nines fit in int64_t, but
    // nineteen nines exceed 9223372036854775807 and also give 0 instead of wrapping.
    struct Case {
        const char* stored;
        int64_t run;
    } const cases[] = {
        {"1", 1},
        {"17", 17},
        {"007", 7},
        {"0", 0},
        {"  41", 0},
        {"+9", 0},
        {"-3", 0},
        {"12abc", 0},
        {"abc", 0},
        {"", 0},
        {"../elsewhere/victim", 0},
        {"1/2", 0},
        {"999999999999999999", 999999999999999999},
        {"9999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(runNumberOf(c.stored), c.run);
    }
}

// The folder is the text up to and including its last separator. Separators that open the text do
// not count, so "/g.xml", "//server" and "g.xml" come back whole. An address is cut the same way
// as a path. A backslash is a separator only on Windows; elsewhere it is an ordinary character in
// a name.
TEST(MainWindowRules, BrowseStartsInTheFolderOfTheFieldsText) {
    struct Case {
        const char* text;
        const char* folder;
    } const cases[] = {
        {"//server/share/games/g.xml", "//server/share/games/"},
        {"//server", "//server"},
        {"//", "//"},
        {"/home/stats/g.xml", "/home/stats/"},
        {"/g.xml", "/g.xml"},
        {"g.xml", "g.xml"},
        {"", ""},
        {"http://scores.example/live/g.xml", "http://scores.example/live/"},
#ifdef _WIN32
        {"C:\\games\\g.xml", "C:\\games\\"},
        {"C:\\g.xml", "C:\\"},
        {"\\\\server\\share\\g.xml", "\\\\server\\share\\"},
        {"\\\\server", "\\\\server"},
        {"D:/games\\live/g.xml", "D:/games\\live/"},
#else
        {"C:\\games\\g.xml", "C:\\games\\g.xml"},  // a name with backslashes in it
        {"/home/a\\b.xml", "/home/"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(browseInitialFolder(c.text), c.folder);
    }
}

class LookupFile : public testing::Test {
protected:
    void SetUp() override {
        // The folder name depends only on the run's random seed, so every test of this fixture
        // reuses the same folder, and TearDown removes it in between.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("kelvo-lookup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_);
        // Only the path is fixed here: the file does not exist until write() is called, which is
        // what the missing-file test relies on.
        path_ = (dir_ / "current.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream truncates the file on each call, and binary mode writes "\r\n" byte for
    // byte.
    void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }

    std::filesystem::path dir_;
    std::string path_;
};

// The first line names the game with its line end and trailing blanks cut, but its leading blanks
// are kept. Content that begins as XML, with or without a declaration, makes the lookup file its
// own game.
TEST_F(LookupFile, TheFirstLineNamesTheGameUnlessItIsXml) {
    struct Case {
        const char* content;
        const char* gameFile;  // nullptr: the lookup file itself
    } const cases[] = {
        {"/share/live/g.xml\n", "/share/live/g.xml"},
        {"/share/live/g.xml\r\nsecond line\r\n", "/share/live/g.xml"},
        {"/share/live/g.xml", "/share/live/g.xml"},
        {"  spaced name.xml  \n", "  spaced name.xml"},
        {"<?xml version=\"1.0\"?>\n<sogame></sogame>\n", nullptr},
        {"<sogame>", nullptr},
        {"\n/share/live/g.xml\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write(c.content);
        const LookupResult result = resolveLookupFile(path_);
        // Every case here resolves and converts to true, even the one whose blank first line
        // yields an empty game name.
        EXPECT_EQ(result.status, LookupResult::Status::kResolved);
        EXPECT_TRUE(result);
        EXPECT_EQ(result.gameFile, c.gameFile ? c.gameFile : path_);
    }
}

// A lookup file kept beside its game may name it by a bare name.
TEST_F(LookupFile, ARelativeNameIsAlsoLookedForBesideTheLookupFile) {
    // Two real games sit beside the lookup file; the second has a non-ASCII name, written as UTF-8
    // through a u8 path.
    std::ofstream(dir_ / "beside.xml") << "<sogame></sogame>";
    std::ofstream(dir_ / u8"M\u00FCller.xml") << "<sogame></sogame>";
    // A bare name found beside the lookup file becomes its full path there, after trailing blanks
    // and "\r\n" are cut. A name not found there is returned as written. An address is never
    // joined to the folder, even when a file of that name exists beside the lookup file.
    struct Case {
        const char* content;
        std::string gameFile;
    } const cases[] = {
        {"beside.xml  \r\n", (dir_ / "beside.xml").string()},
        {"elsewhere.xml\n", "elsewhere.xml"},
        {"http://scores.example/beside.xml\n", "http://scores.example/beside.xml"},
        {"M\xC3\xBCller.xml\n", (dir_ / u8"M\u00FCller.xml").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write(c.content);
        EXPECT_EQ(resolveLookupFile(path_).gameFile, c.gameFile);
    }
}

// A file that does not exist and a file with no bytes fail with different statuses and messages.
// Both messages end with the lookup file's path.
TEST_F(LookupFile, MissingAndEmptyFilesNameNoGame) {
    const LookupResult missing = resolveLookupFile(path_);
    EXPECT_EQ(missing.status, LookupResult::Status::kMissing);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.description(), "Cannot find lookup file " + path_);
    write("");
    const LookupResult empty = resolveLookupFile(path_);
    EXPECT_EQ(empty.status, LookupResult::Status::kEmpty);
    EXPECT_EQ(empty.description(), "Cannot read the game file name from lookup file " + path_);
}

// A large file without line ends is refused after its first few kilobytes, not read whole; a game
// file on one long line is still itself.
TEST_F(LookupFile, ALineLessLargeFileIsRefusedFromItsFirstKilobytes) {
    write("");
    // 256u << 20 is 268435456 zero bytes with no line end. Resolution must refuse it from its
    // first 8192 bytes rather than read it whole.
    std::filesystem::resize_file(path_, 256u << 20);  // sparse: costs no disk
    const LookupResult large = resolveLookupFile(path_);
    EXPECT_EQ(large.status, LookupResult::Status::kTooLong);
    EXPECT_FALSE(large);
    EXPECT_EQ(large.description(), "The first line of lookup file " + path_ +
                                       " is longer than 8192 bytes: it names no game file");

    // This first line is three times the limit, yet the file resolves to itself. It begins with
    // "<sogame>", so the XML test does not wait for a line end.
    const std::string oneLineGame =
        "<sogame>" + std::string(3 * kLongestLookupLine, ' ') + "</sogame>";
    write(oneLineGame);
    EXPECT_EQ(resolveLookupFile(path_).gameFile, path_);
    // A line exactly kLongestLookupLine bytes long is still accepted, so the limit is inclusive.
    write(std::string(kLongestLookupLine, 'n') + "\n");
    EXPECT_EQ(resolveLookupFile(path_).gameFile, std::string(kLongestLookupLine, 'n'));
}

class RunNumbers : public testing::Test {
protected:
    // Every test here claims in a fresh temporary start folder whose settings file is ovraso.ini.
    void SetUp() override { settings_.setPath(start_.file("ovraso.ini")); }
    std::string stored() const { return settings_.readSetting("XML", "Sequence", "(none)"); }

    test::TempDir start_;
    SettingsStore settings_;
};

// The stored 3 would name 3.xml, which already holds the user's notes. The claim passes over it to
// run 4, creates 4.xml, stores 5, and leaves 3.xml byte for byte.
TEST_F(RunNumbers, AUsersFileWithTheStoredNumberIsPassedOver) {
    settings_.writeSetting("XML", "Sequence", "3");
    const std::string users = start_.write("3.xml", "<notes>mine</notes>");
    const RunClaim claim = claimRunNumber(settings_, start_.path().string());
    EXPECT_EQ(claim.run, 4);
    EXPECT_TRUE(claim.workCopyCreated);
    EXPECT_EQ(stored(), "5");
    EXPECT_EQ(test::readBytes(users), "<notes>mine</notes>");
    EXPECT_TRUE(std::filesystem::exists(start_.file("4.xml")));
}

// Sequence holds a relative path leading out of the start folder. It reads as run 0, so 0.xml is
// made inside the start folder, 1 is stored, and the file outside keeps its bytes.
TEST_F(RunNumbers, APathInSequenceStaysInTheStartFolder) {
    test::TempDir elsewhere;
    const std::string victim = elsewhere.write("victim.xml", "precious");
    const std::string relative =
        std::filesystem::relative(elsewhere.file("victim"), start_.path()).string();
    settings_.writeSetting("XML", "Sequence", relative);
    const RunClaim claim = claimRunNumber(settings_, start_.path().string());
    EXPECT_EQ(claim.run, 0);
    EXPECT_TRUE(std::filesystem::exists(start_.file("0.xml")));
    EXPECT_EQ(stored(), "1");
    EXPECT_EQ(test::readBytes(victim), "precious");
}

TEST_F(RunNumbers, AFolderThatTakesNoFileGivesNoWorkCopy) {
    // The folder "gone" does not exist, so neither the settings file nor the work copy can be
    // written. The claim still returns run 1 but reports that no copy was made.
    SettingsStore nowhere(start_.file("gone/ovraso.ini"));
    const RunClaim claim = claimRunNumber(nowhere, start_.file("gone"));
    EXPECT_EQ(claim.run, 1);
    EXPECT_FALSE(claim.workCopyCreated);
}

// Both copies wait on one pipe and are released together, as when a script starts two at once.
TEST_F(RunNumbers, TwoCopiesStartedTogetherGetDistinctNumbers) {
    // Fifty rounds make an unguarded race between the two claims likely to show at least once.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::array<int, 2> go{};
        std::array<int, 2> answers{};
        ASSERT_EQ(::pipe(go.data()), 0);
        ASSERT_EQ(::pipe(answers.data()), 0);
        pid_t copies[2];
        for (pid_t& copy : copies) {
            // Each child blocks on one byte from the go pipe, claims, and sends its 8-byte run
            // number back. It ends with _exit, so no destructors or exit handlers copied from the
            // test process run.
            copy = ::fork();
            if (copy == 0) {
                char released;
                if (::read(go[0], &released, 1) != 1) ::_exit(1);
                const int64_t run = claimRunNumber(settings_, start_.path().string()).run;
                ::_exit(::write(answers[1], &run, sizeof run) == sizeof run ? 0 : 1);
            }
        }
        // Only the copies hold the answers' write end: a copy that fails ends the read.
        ::close(answers[1]);
        ::close(go[0]);
        // One write of two bytes releases both children at once, since each child reads exactly
        // one byte.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        std::set<int64_t> runs;
        for (int i = 0; i < 2; ++i) {
            int64_t run = -1;
            // Each child writes 8 bytes, well under PIPE_BUF, so the two answers arrive whole and
            // never interleave.
            ASSERT_EQ(::read(answers[0], &run, sizeof run), static_cast<ssize_t>(sizeof run));
            runs.insert(run);
        }
        for (const pid_t copy : copies) ::waitpid(copy, nullptr, 0);
        ::close(go[1]);
        ::close(answers[0]);
        // The two numbers must differ, and the store must hold one past the larger: answers of 5
        // and 6 must leave "7".
        EXPECT_EQ(runs.size(), 2u);
        EXPECT_EQ(stored(), std::to_string(*runs.rbegin() + 1));
    }
}

}  // namespace
}  // namespace kelvo
