#include "game/text_utils.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "game/block_list.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::TempDir;

TEST(BlockList, GrowsInStepsOfFiftyAndOwnsItsBlocks) {
    BlockList list;
    EXPECT_EQ(list.capacity(), 0u);
    for (int i = 0; i < 51; ++i) ASSERT_EQ(list.addText("line " + std::to_string(i)), 0);
    EXPECT_EQ(list.capacity(), 100u);
    EXPECT_EQ(list.count(), 51u);
    EXPECT_STREQ(list.item(50), "line 50");
    EXPECT_EQ(list.item(51), nullptr);
    EXPECT_EQ(list.addBlock(nullptr, 4), 1);
    EXPECT_EQ(list.count(), 51u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
}

// Short and long texts among many others: every item keeps its bytes and its address however
// far the list grows.
TEST(BlockList, ItemsStayWhereTheyAreAsTheListGrows) {
    BlockList list;
    const std::string sizes[] = {"", "x", std::string(1023, 'a'), std::string(1025, 'b'),
                                 std::string(70000, 'c')};
    std::vector<const char*> addresses;
    for (int round = 0; round < 2000; ++round) {
        const std::string& text = sizes[round % 5];
        ASSERT_EQ(list.addText(text), 0);
        addresses.push_back(list.item(static_cast<std::size_t>(round)));
    }
    EXPECT_EQ(list.count(), 2000u);
    EXPECT_EQ(list.capacity(), 2000u);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        ASSERT_EQ(list.item(i), addresses[i]) << i;
        ASSERT_EQ(std::string(list.item(i)), sizes[i % 5]) << i;
        ASSERT_EQ(list.blockSize(i), sizes[i % 5].size() + 1) << i;
    }
}

// Runs an in-place helper on a buffer with room for the width and the terminating zero.
template <typename Helper>
std::string inPlace(std::string text, std::size_t width, Helper helper) {
    std::string buffer = text;
    buffer.resize(std::max(text.size(), width) + 1, '\0');
    helper(buffer.data());
    return buffer.c_str();
}

TEST(TextHelpers, InPlaceHelpers) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {"padRight cuts", inPlace("ABCDEF", 4, [](char* t) { padRight(t, 4, '.'); }), "ABCD"},
        {"padRight fills", inPlace("AB", 4, [](char* t) { padRight(t, 4, '.'); }), "AB.."},
        // (7 - 2) / 2 rounded down: two blanks, as the Play-by-play page centres its lines.
        {"centerIn short", inPlace("AB", 7, [](char* t) { centerIn(t, 7); }), "  AB"},
        {"centerIn odd room", inPlace("AB  ", 6, [](char* t) { centerIn(t, 6); }), "  AB"},
        {"centerIn too long", inPlace("ABCDEFGH", 7, [](char* t) { centerIn(t, 7); }), "ABCDEFGH"},
        {"centerIn fits with blanks", inPlace("ABCDEFG  ", 7, [](char* t) { centerIn(t, 7); }),
         "ABCDEFG  "},
        {"rtrim blanks", inPlace("   ", 3, [](char* t) { rtrim(t); }), ""},
        {"rtrim keeps leading", inPlace(" A B  ", 6, [](char* t) { rtrim(t); }), " A B"},
        {"trimBoth blanks", inPlace("   ", 3, [](char* t) { trimBoth(t); }), "   "},
        {"trimBoth both ends", inPlace("  A B ", 6, [](char* t) { trimBoth(t); }), "A B"},
        {"blankFill", inPlace("XYZ", 5, [](char* t) { blankFill(t, 5); }), "     "},
        {"centered", centered("AB", 8), "   AB"},
        {"paddedRight", paddedRight("ABCDEF", 4, '.'), "ABCD"},
        {"rtrimmed", rtrimmed("A  "), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    rtrim(nullptr);  // no text gives none
}

TEST(TextHelpers, BlankAndZeroTests) {
    EXPECT_TRUE(isBlank(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_FALSE(isBlank(" a "));
    EXPECT_FALSE(isBlank("\t"));  // only the space character is blank
    const char zeros[5] = {};
    const char notZero[5] = {0, 0, 0, 0, 1};
    EXPECT_TRUE(isAllZero(zeros, 5));
    EXPECT_FALSE(isAllZero(notZero, 5));
}

TEST(TextHelpers, ToInt) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"7", 7},
        {" 12", 12},
        {"3rd", 3},
        {"", 0},
        {"x1", 0},
        {"-4", -4},
        {"+5", 5},
        {"\r\n 8", 8},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toInt(c.text), c.value);
    }
}

TEST(DecodeEntities, Cases) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"A &amp; B &lt;C&gt;", "A & B <C>"},
        {"&#065;x", "Ax"},
        {"x &y", "x &y"},
        {"&quot;Go&quot;", "\"Go\""},
        {"&amp;lt;", "<"},
        {"&amp;quot;", "\""},
        {"&amp;amp;amp;", "&"},
        // Numeric references of any length keep the character after them.
        {"O&#39;Neil", "O'Neil"},
        {"O&#x27;Neil", "O'Neil"},
        {"O&#x4A;", "OJ"},
        {"&#0000065;", "A"},
        {"Jos&#233;", "Jos\xE9"},
        {"O&apos;Neil", "O'Neil"},
        {"&amp;#39;", "'"},
        {"&#38;lt;", "<"},
        {"&amp&#59;", "&"},
        // Codes outside 1 to 255 and malformed references stay as written.
        {"&#0;", "&#0;"},
        {"&#256;", "&#256;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#65 and", "&#65 and"},
        {"&#;&#x;&#xG1;&#X41;", "&#;&#x;&#xG1;&#X41;"},
        {"&nbsp;&AMP;", "&nbsp;&AMP;"},
        {"&&lt;;", "&<;"},
        {"a;b&", "a;b&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeEntities(c.text), c.decoded);
    }
}

TEST(FileHelpers, DataPathNamesTheCurrentDirectory) {
    EXPECT_EQ(dataPath("$RULES"), "./$RULES");
    EXPECT_EQ(dataPath("game.xml  "), "./game.xml");
}

TEST(FileHelpers, FileExistsOnlyForRegularFiles) {
    TempDir dir;
    const std::string file = dir.write("g.xml", "<sogame/>");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("missing.xml")));
    const std::string hidden = dir.write(".hidden.xml", "<sogame/>");
#ifdef _WIN32  // there a file is hidden by its attribute, not by its name
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
    EXPECT_FALSE(fileExists(hidden));
    std::filesystem::create_directory(dir.file(".folder"));
    EXPECT_TRUE(fileExists(dir.write(".folder/g.xml", "<sogame/>")));
}

void setModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
#ifdef _WIN32  // the standard library sets whole seconds only there
    const uint64_t ticks = (seconds + 11'644'473'600) * 10'000'000 + nanoseconds / 100;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
#else
    const std::filesystem::file_time_type::duration since(std::chrono::seconds(seconds) +
                                                          std::chrono::nanoseconds(nanoseconds));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type(since));
#endif
}

TEST(FileHelpers, StampOfMissingFileIsUnchangedAndUntouched) {
    TempDir dir;
    FileStamp stamp{123, 4, true};
    EXPECT_FALSE(fileStampChanged(dir.file("missing.xml"), stamp));
    EXPECT_EQ(stamp, (FileStamp{123, 4, true}));
    EXPECT_FALSE(fileStampChanged(dir.path().string(), stamp));
    EXPECT_EQ(stamp, (FileStamp{123, 4, true}));
}

TEST(FileHelpers, StampSeesEveryRewrite) {
    TempDir dir;
    const std::string file = dir.write("g.xml", "<a/>");
    setModified(file, 1'700'000'000, 0);
    FileStamp stamp;
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));

    // A rewrite of the same size a millisecond later.
    dir.write("g.xml", "<b/>");
    setModified(file, 1'700'000'000, 1'000'000);
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));

    // A rewrite that keeps the time but not the size.
    dir.write("g.xml", "<bc/>");
    setModified(file, 1'700'000'000, 1'000'000);
    EXPECT_TRUE(fileStampChanged(file, stamp));
}

TEST(FileHelpers, AllZeroStampNeverEqualsAFile) {
    TempDir dir;
    const std::string file = dir.write("empty.xml", "");
    setModified(file, 0, 0);
    FileStamp stamp;
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));
}

TEST(Locations, OnlyHttpAndHttpsAddressesAreFetched) {
    struct Case {
        const char* location;
        bool address;
    } const cases[] = {
        {"http://scores.example/g.xml", true},
        {"https://scores.example/g.xml", true},
        {"HTTP://scores.example/g.xml", true},
        {"HttpS://scores.example/g.xml", true},
        {"httpdocs/live.xml", false},
        {"http-feed.xml", false},
        {"http:/one-slash.xml", false},
        {"https:relative.xml", false},
        {" http://scores.example/g.xml", false},
        {"ftp://scores.example/g.xml", false},
        {"http", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(isHttpAddress(c.location), c.address);
    }
}

#ifndef _WIN32  // symbolic links and modes as POSIX has them
TEST(FileHelpers, ExclusiveCreationNeverTouchesAnExistingFile) {
    TempDir dir;
    const std::string mine = dir.file("3.xml");
    EXPECT_TRUE(createFileExclusive(mine));
    EXPECT_EQ(test::readBytes(mine), "");
    const std::string theirs = dir.write("4.xml", "a user's own file");
    EXPECT_FALSE(createFileExclusive(theirs));
    EXPECT_EQ(test::readBytes(theirs), "a user's own file");
    std::filesystem::create_symlink(dir.file("elsewhere.xml"), dir.file("5.xml"));
    EXPECT_FALSE(createFileExclusive(dir.file("5.xml")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere.xml")));
    EXPECT_FALSE(createFileExclusive(dir.file("no-such-folder/6.xml")));
}

#endif

// A watcher reading the heartbeat while it is rewritten sees a whole beat every time.
TEST(FileHelpers, AtomicWritesAreNeverSeenEmptyOrHalfDone) {
    TempDir dir;
    const std::string beat = dir.file("alive.txt");
    const std::string oneBeat = "12:00:01\r\n12/13/2026\r\n/share/live/game.xml\r\n";
    ASSERT_TRUE(writeFileAtomically(beat, oneBeat));
    std::atomic<bool> writing{true};
    std::thread writer([&] {
    // Fewer under Wine, where each replace and each retried open cost milliseconds.
#ifdef _WIN32
        constexpr int kBeats = 200;
#else
        constexpr int kBeats = 2000;
#endif
        for (int i = 0; i < kBeats; ++i) writeFileAtomically(beat, oneBeat);
        writing = false;
    });
    int reads = 0;
    int partial = 0;
    // Read as the program reads: on Windows an open that meets the rename is retried briefly.
    std::string read;
    while (writing) {
        ++reads;
        if (!readWholeFile(beat, read) || read != oneBeat) ++partial;
    }
    writer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

#ifndef _WIN32
TEST(FileHelpers, AtomicWriteKeepsPermissionsAndWritesThroughALink) {
    TempDir dir;
    const std::string target = dir.write("shared-alive.txt", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir.file("alive.txt");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test::readBytes(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_FALSE(writeFileAtomically(dir.file("no-such-folder/alive.txt"), "new"));
}
#endif

}  // namespace
}  // namespace kelvo
