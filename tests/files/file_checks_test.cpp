/*
 * Exercises the checks the program makes around its files: naming a data file, telling visible
 * regular files from the rest, noticing changes and file identity through a FileStamp, recognising
 * web and FTP addresses, exclusive creation, and atomic replacement while a reader polls the file.
 * The stamp tests use setModified to set modification times to the nanosecond, so rewrites that
 * differ by only a millisecond can be told apart. Tests of symbolic links and permission bits run
 * only where POSIX provides them.
 */
#include "files/file_checks.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "files/location.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

using test::TempDir;

TEST(FileHelpers, DataPathNamesTheCurrentDirectory) {
    EXPECT_EQ(dataPath("$RULES"), "./$RULES");
    // Trailing blanks are trimmed from the name before it is placed under the current directory.
    EXPECT_EQ(dataPath("game.xml  "), "./game.xml");
}

TEST(FileHelpers, FileExistsOnlyForRegularFiles) {
    TempDir dir;
    const std::string file = dir.write("g.xml", "<sogame/>");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("missing.xml")));
    // On POSIX the leading dot hides this file; on Windows the attribute set below does.
    const std::string hidden = dir.write(".hidden.xml", "<sogame/>");
#ifdef _WIN32  // there a file is hidden by its attribute, not by its name
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
    EXPECT_FALSE(fileExists(hidden));
    std::filesystem::create_directory(dir.file(".folder"));
    // Only a file's own name counts, so a regular file inside a dot-named folder still exists.
    EXPECT_TRUE(fileExists(dir.write(".folder/g.xml", "<sogame/>")));
}

// Sets a file's modification time to whole seconds plus nanoseconds past the Unix epoch, through
// Win32 on Windows and std::filesystem elsewhere.
void setModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
#ifdef _WIN32  // the standard library sets whole seconds only there
    // FILETIME counts 100-nanosecond ticks from 1601, so the seconds are shifted by the span
    // between that epoch and the Unix one before scaling. For example, 1'000'000 nanoseconds adds
    // 10'000 ticks.
    const uint64_t ticks = (seconds + 11'644'473'600) * 10'000'000 + nanoseconds / 100;
    // The 64-bit tick count is split into the low and high 32-bit halves that FILETIME holds.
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
    // A stamp that already holds values must come back exactly as it was for a missing path or a
    // directory, and neither case counts as a change.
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
    // A default stamp reports a change on its first look at a real file; a second look with
    // nothing new reports none.
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));

    // A rewrite of the same size a millisecond later.
    dir.write("g.xml", "<b/>");
    setModified(file, 1'700'000'000, 1'000'000);
    // Size and whole seconds are unchanged, so only the sub-second part of the time tells this
    // rewrite apart.
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));

    // A rewrite that keeps the time but not the size.
    dir.write("g.xml", "<bc/>");
    setModified(file, 1'700'000'000, 1'000'000);
    // This time the modification time is equal and only the size grows by one byte.
    EXPECT_TRUE(fileStampChanged(file, stamp));
}

// A file renamed into place is another file even with the same time and size; one rewritten in
// place stays the same file.
TEST(FileHelpers, StampTellsARenamedFileFromOneRewrittenInPlace) {
    TempDir dir;
    const std::string file = dir.write("g.xml", "<a/>");
    setModified(file, 1'700'000'000, 0);
    FileStamp stamp;
    ASSERT_TRUE(fileStampChanged(file, stamp));
    // Kept so that file identity can be compared after the later changes.
    const FileStamp first = stamp;

    dir.write("g.xml", "<b/>");
    setModified(file, 1'700'000'000, 5'000'000);
    ASSERT_TRUE(fileStampChanged(file, stamp));
    // sameFile compares identity rather than time or size, so a rewrite in place keeps it.
    EXPECT_TRUE(sameFile(first, stamp));

    const std::string beside = dir.write("new.xml", "<c/>");
    setModified(beside, 1'700'000'000, 5'000'000);
    // The renamed file has the same size and the very time of the last rewrite, so only its
    // identity shows the path now names another file.
    std::filesystem::rename(beside, file);
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(sameFile(first, stamp));
    // Two default stamps never count as the same file.
    EXPECT_FALSE(sameFile(FileStamp{}, FileStamp{}));
}

TEST(FileHelpers, AllZeroStampNeverEqualsAFile) {
    TempDir dir;
    const std::string file = dir.write("empty.xml", "");
    // An empty file dated at the epoch itself still reads as a change against a default stamp.
    setModified(file, 0, 0);
    FileStamp stamp;
    EXPECT_TRUE(fileStampChanged(file, stamp));
    EXPECT_FALSE(fileStampChanged(file, stamp));
}

TEST(Locations, OnlyHttpAndHttpsAddressesAreFetched) {
    struct Case {
        const char* location;
        bool address;
        bool ftp = false;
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
        {"ftp://scores.example/g.xml", false, true},
        {"ftpdocs/g.xml", false},
        {"http", false},
        {"", false},
    };
    // Only http or https, in any case, followed by two slashes counts. Leading blanks, a single
    // slash or none, and file names that merely start like a scheme are all refused. isFtpAddress
    // is asked of every case, and only the ftp address answers true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(isHttpAddress(c.location), c.address);
        EXPECT_EQ(isFtpAddress(c.location), c.ftp);
    }
}

#ifndef _WIN32  // symbolic links and modes as POSIX has them
// Creation fails rather than open an existing file or follow a link. The dangling link's target is
// never made, and a missing folder fails too.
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
    // Three CR LF lines; any read that differs from them byte for byte counts as partial.
    const std::string oneBeat = "12:00:01\r\n12/13/2026\r\n/share/live/game.xml\r\n";
    ASSERT_TRUE(replaceFileAtomically(beat, oneBeat));
    std::atomic<bool> writing{true};
    std::thread writer([&] {
    // Fewer under Wine, where each replace and each retried open cost milliseconds.
#ifdef _WIN32
        constexpr int kBeats = 200;
#else
        constexpr int kBeats = 2000;
#endif
        // Every replace writes the same bytes, so a reader seeing anything else caught the file
        // half written or absent.
        for (int i = 0; i < kBeats; ++i) replaceFileAtomically(beat, oneBeat);
        writing = false;
    });
    int reads = 0;
    int partial = 0;
    // Read as the program reads: on Windows an open that meets the rename is retried briefly.
    std::string read;
    while (writing) {
        ++reads;
        // A failed read also counts as partial: the path must never be missing between two
        // replaces.
        if (!readWholeFile(beat, read) || read != oneBeat) ++partial;
    }
    writer.join();
    // Guards against a writer so quick that no read happened and a zero partial count would prove
    // nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(partial, 0);
    // Only the heartbeat remains, so no temporary file from any replace was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

#ifndef _WIN32
TEST(FileHelpers, AtomicWriteKeepsPermissionsAndWritesThroughALink) {
    TempDir dir;
    const std::string target = dir.write("shared-alive.txt", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir.file("alive.txt");
    std::filesystem::create_symlink(target, link);
    // The replace writes through the link to its target instead of putting a regular file where
    // the link was.
    ASSERT_TRUE(replaceFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test::readBytes(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The target keeps its 0640 mode after its contents are replaced.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // A missing folder makes the replace fail instead of creating the folder.
    EXPECT_FALSE(replaceFileAtomically(dir.file("no-such-folder/alive.txt"), "new"));
}
#endif

}  // namespace
}  // namespace kelvo
