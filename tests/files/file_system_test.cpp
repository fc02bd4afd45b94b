/*
 * Tests the program's file layer: bounded whole-file reads with a status for each refusal, reading
 * only a file's start, atomic replacement and plain overwriting, stamps, exclusive and temporary
 * creation, command-line arguments, and the platform rules for separators, hidden files, FIFOs,
 * links and file identity. readWholeFile returns a ReadResult holding a status and, when asked,
 * fills a reason text; the readStatus helper passes no reason and an explicit limit. Several tests
 * start a second thread or async task so that a reader and a writer meet on one file. Some also
 * count a folder's entries to show a replacement left nothing stray.
 */
#include "files/file_system.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using Status = ReadResult::Status;

// Reads under a caller-chosen limit without asking for a reason, and keeps only the status.
Status readStatus(const std::string& path, std::string& bytes, std::int64_t limit) {
    return readWholeFile(path, bytes, nullptr, limit).status;
}

TEST(FileSystemTest, ReadsRegularFilesAndRefusesEverythingElse) {
    test::TempDir dir;
    const std::string game = dir.write("game.xml", "<sogame>\r\n</sogame>\r\n");
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        std::string path;
        std::int64_t limit;
        Status status;
        std::string bytes;
    };
    // The game file is 21 bytes, its two CR LF pairs included, so a limit of 21 reads it and a
    // limit of 20 refuses it.
    const Case cases[] = {
        {"regular file", game, kReadLimitBytes, Status::kRead, "<sogame>\r\n</sogame>\r\n"},
        {"exactly at the limit", game, 21, Status::kRead, "<sogame>\r\n</sogame>\r\n"},
        {"one byte over the limit", game, 20, Status::kTooLarge, ""},
        {"missing", dir.file("missing.xml"), kReadLimitBytes, Status::kCannotOpen, ""},
        {"folder", dir.file("folder"), kReadLimitBytes, Status::kNotAFile, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, to show that a refused read empties the output instead of leaving the
        // old bytes.
        std::string bytes = "left over";
        EXPECT_EQ(readStatus(c.path, bytes, c.limit), c.status);
        EXPECT_EQ(bytes, c.bytes);
        // A stamp exists for any regular file, even one too large to read.
        EXPECT_EQ(fileStamp(c.path).has_value(),
                  c.status != Status::kCannotOpen && c.status != Status::kNotAFile);
    }
}

TEST(FileSystemTest, TheStartOfAFileIsItsFirstBytesOrAllOfAShorterOne) {
    test::TempDir dir;
    const std::string game = dir.write("game.xml", "<?xml version=\"1.0\"?>\r\n<sogame/>");
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        std::string path;
        std::size_t size;
        std::string start;
    };
    // The size counts bytes: 5 takes the first five, 256 takes all of a shorter file, and 0 takes
    // nothing. A missing path or a folder yields an empty string.
    const Case cases[] = {
        {"longer file", game, 5, "<?xml"},
        {"shorter file", game, 256, "<?xml version=\"1.0\"?>\r\n<sogame/>"},
        {"nothing asked", game, 0, ""},
        {"missing", dir.file("missing.xml"), 256, ""},
        {"folder", dir.file("folder"), 256, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readFileStart(c.path, c.size), c.start);
    }
}

TEST(FileSystemTest, AFileOverSixtyFourMegabytesIsRefusedUnread) {
    test::TempDir dir;
    const std::string huge = dir.file("huge.xml");
    std::ofstream(huge, std::ios::binary) << "<sogame>";
    // One byte over kReadLimitBytes is enough to trigger the refusal, without writing that much
    // data for real.
    fs::resize_file(huge, kReadLimitBytes + 1);  // sparse where the file system allows
    std::string bytes;
    std::string reason;
    const ReadResult result = readWholeFile(huge, bytes, &reason);
    EXPECT_EQ(result.status, Status::kTooLarge);
    EXPECT_FALSE(result);
    EXPECT_EQ(reason, "too large to read");
    // The read was refused before any buffer near the file's size was reserved, which the bound of
    // under a mebibyte checks.
    EXPECT_EQ(bytes.capacity() < 1024 * 1024, true);
}

// Linux replaces the file at once; Windows waits until the reader lets go of it.
TEST(FileSystemTest, AFileReplacedWhileOpenForReadingKeepsTheReadersBytes) {
    test::TempDir dir;
    const std::string path = dir.write("ovraso.ini", "[XML]\r\nGame=old.xml\r\n");
    std::promise<void> opened;
    // Opens the file and signals, then waits before reading, so that the replace lands while the
    // handle is open.
    auto reader = std::async(std::launch::async, [&] {
        InputFile file(path);
        opened.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char buffer[64] = {};
        const std::int64_t got = file.read(buffer, sizeof buffer);
        return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    });
    // Waits until the reader holds the file, so the replace cannot come first.
    opened.get_future().wait();
    EXPECT_TRUE(replaceFileAtomically(path, "[XML]\r\nGame=new.xml\r\n"));
    // The handle opened before the replace still yields the old contents.
    EXPECT_EQ(reader.get(), "[XML]\r\nGame=old.xml\r\n");
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "[XML]\r\nGame=new.xml\r\n");
    // The replace leaves no temporary file beside the one it wrote.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// "\" separates folders on Windows; elsewhere it is a character of the name like any other.
TEST(FileSystemTest, BackslashSeparatesFoldersOnWindowsOnly) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "games");
    const std::string slashed = dir.path().string() + "/games/game.xml";
    const std::string backslashed = dir.path().string() + "\\games\\game.xml";
    // Written through the backslashed spelling of the path.
    ASSERT_TRUE(replaceFileAtomically(backslashed, "<sogame/>"));
    std::string bytes;
#ifdef _WIN32
    EXPECT_TRUE(readWholeFile(slashed, bytes));
    EXPECT_EQ(bytes, "<sogame/>");
    EXPECT_TRUE(isRegularFile(slashed));
#else
    // On POSIX the backslashes belong to a single file name in the temporary folder, so nothing
    // lands in games.
    EXPECT_FALSE(readWholeFile(slashed, bytes));
    EXPECT_TRUE(isRegularFile(backslashed));
    EXPECT_TRUE(fs::is_empty(dir.path() / "games"));
#endif
}

TEST(FileSystemTest, CommandLineArgumentsLeaveOutTheProgramName) {
#ifdef _WIN32
    // Windows: from the process's own wide command line, whatever argv holds.
    for (const std::string& argument : commandLineArguments(0, nullptr))
        EXPECT_EQ(argument.find("files_tests"), std::string::npos) << argument;
#else
    // argv[0] is the program and is dropped, so a count of 1 or 0 gives no arguments. The game
    // argument keeps its UTF-8 bytes and backslashes as given.
    char program[] = "kelvo";
    char game[] = "C:\\games\\M\xC3\xBCller.xml";
    char viewOnly[] = "-v";
    char* argv[] = {program, game, viewOnly, nullptr};
    EXPECT_EQ(commandLineArguments(3, argv), (std::vector<std::string>{game, viewOnly}));
    EXPECT_TRUE(commandLineArguments(1, argv).empty());
    EXPECT_TRUE(commandLineArguments(0, argv).empty());
#endif
}

#ifdef _WIN32
// Another program holding the file open without sharing it: the write waits, boundedly, for it.
TEST(FileSystemTest, AWriteWaitsForAFileHeldOpenElsewhere) {
    test::TempDir dir;
    const std::string path = dir.write("1.xml", "old");
    const std::wstring wide = fs::path(path).wstring();
    // Runs once as an overwrite and once as an atomic replace, each against a handle that shares
    // nothing.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "overwrite");
        // A share mode of 0 denies every other opener until this handle is closed 200 ms later.
        const HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        auto release = std::async(std::launch::async, [held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::CloseHandle(held);
        });
        EXPECT_TRUE(replace ? replaceFileAtomically(path, "new") : overwriteFile(path, "new"));
        release.get();
        EXPECT_EQ(test::readBytes(path), "new");
        // Restores the old contents so that the second pass starts from the same file.
        overwriteFile(path, "old");
    }
}
#endif

TEST(FileSystemTest, NonAsciiNamesAreUtf8) {
    test::TempDir dir;
    const std::string name = "M\xC3\xBCller \xC5\x81\xC3\xB3\xC5\xBA.xml";  // Müller Łóź.xml
    const std::string path = dir.path().string() + "/" + name;
    ASSERT_TRUE(replaceFileAtomically(path, "<sogame/>"));
    // The same name built from code points, so the check holds only if the path's bytes were taken
    // as UTF-8.
    const fs::path expected =
        dir.path() / fs::path(std::u8string(u8"M\u00FCller \u0141\u00F3\u017A.xml"));
    EXPECT_TRUE(fs::is_regular_file(expected));
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "<sogame/>");
    EXPECT_TRUE(fileStamp(path).has_value());
    // Removal and the existence check must accept the UTF-8 name as well.
    EXPECT_TRUE(removeFile(path));
    EXPECT_FALSE(pathExists(path));
}

TEST(FileSystemTest, StampSeesARewriteOfAnotherSizeAtOnce) {
    test::TempDir dir;
    const std::string path = dir.write("game.xml", "<sogame>");
    // Stamp of an eight-byte file, with present marking that the file was found.
    const auto before = fileStamp(path);
    ASSERT_TRUE(before && before->present);
    EXPECT_EQ(before->size, 8);
    ASSERT_TRUE(overwriteFile(path, "<sogame></sogame>"));
    const auto after = fileStamp(path);
    ASSERT_TRUE(after);
    // Overwriting with 17 bytes changes the stamp at once through the size, without waiting for
    // the clock to move on.
    EXPECT_NE(*after, *before);
    EXPECT_EQ(after->size, 17);
    ASSERT_TRUE(overwriteFile(path, "<a/>"));
    EXPECT_EQ(test::readBytes(path), "<a/>");
}

TEST(FileSystemTest, ExclusiveCreationNeverTakesAnExistingFile) {
    test::TempDir dir;
    const std::string mine = dir.file("3.xml");
    EXPECT_TRUE(createFileExclusive(mine));
    // Creating the test's own file a second time also fails, because existence alone decides.
    EXPECT_FALSE(createFileExclusive(mine));
    const std::string theirs = dir.write("4.xml", "user's file");
    EXPECT_FALSE(createFileExclusive(theirs));
    EXPECT_EQ(test::readBytes(theirs), "user's file");
    // Two calls with the same prefix give two distinct regular files, which the test removes
    // itself.
    const std::string first = createTemporaryFile("kelvo-test-");
    const std::string second = createTemporaryFile("kelvo-test-");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(isRegularFile(first) && isRegularFile(second));
    EXPECT_TRUE(removeFile(first) && removeFile(second));
}

#ifndef _WIN32
TEST(FileSystemTest, HiddenFilesBeginWithADot) {
    struct Case {
        const char* path;
        bool hidden;
    };
    // Only the last component of the path counts: a dot-named folder does not hide its files, and
    // ./ is no leading dot of the name.
    const Case cases[] = {{".game.xml", true},
                          {"dir/.game.xml", true},
                          {"game.xml", false},
                          {"./game.xml", false},
                          {".dir/game.xml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isHiddenFile(c.path), c.hidden);
    }
}

// A FIFO opened for reading would wait for a writer: it must be refused at once.
TEST(FileSystemTest, AFifoIsNoFileAndNothingWaitsForIt) {
    test::TempDir dir;
    const std::string fifo = dir.file("game.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Runs on its own task, so a call that blocks on the FIFO fails the test after five seconds
    // instead of hanging it. pathExists must still say true, because the FIFO is there but is no
    // regular file.
    auto checks = std::async(std::launch::async, [&] {
        std::string bytes;
        return !readWholeFile(fifo, bytes) && readFileStart(fifo, 256).empty() &&
               !fileStamp(fifo) && !isRegularFile(fifo) && pathExists(fifo);
    });
    if (checks.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // sets the stuck reader free
        FAIL() << "blocked on the FIFO";
    }
    EXPECT_TRUE(checks.get());
}

TEST(FileSystemTest, SameFileByAnyName) {
    test::TempDir dir;
    const std::string game = dir.write("game.xml", "<sogame/>");
    const std::string copy = dir.write("copy.xml", "<sogame/>");
    // Identity follows the file, not the path: a hard link, a symbolic link and a dotted path all
    // reach game.xml, while an identical copy does not.
    fs::create_hard_link(game, dir.file("hard.xml"));
    fs::create_symlink(game, dir.file("link.xml"));
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {game, true},
        {dir.file("hard.xml"), true},
        {dir.file("link.xml"), true},
        {dir.file(".") + "/game.xml", true},
        {copy, false},
        {dir.file("missing.xml"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        // Asked both ways round to show that the answer does not depend on argument order.
        EXPECT_EQ(isSameFile(c.other, game), c.same);
        EXPECT_EQ(isSameFile(game, c.other), c.same);
    }
    // A missing path is not the same file even as itself, since no file stands behind it.
    EXPECT_FALSE(isSameFile(dir.file("missing.xml"), dir.file("missing.xml")));
}

// A regular output is replaced by a new file, so a reader holding the old one keeps it whole.
TEST(FileSystemTest, AnOutputFileIsReplacedWhole) {
    test::TempDir dir;
    const std::string out = dir.write("box.pdf", "old");
    struct stat before {};
    // The inode before the write, to show afterwards that the output is a new file.
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    std::string reason = "untouched";
    ASSERT_TRUE(writeOutputFile(out, "new", &reason));
    // Success leaves the reason as it was.
    EXPECT_EQ(reason, "untouched");
    struct stat after {};
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(test::readBytes(out), "new");
    EXPECT_FALSE(writeOutputFile(dir.file("missing/box.pdf"), "new", &reason));
    // Failures report the system's own error texts.
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(writeOutputFile(dir.path().string(), "new", &reason));
    EXPECT_EQ(reason, "Is a directory");
    // Failed writes leave no temporary file behind, so the original output is the folder's only
    // entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileSystemTest, ALinkIsWrittenThroughAndStaysALink) {
    test::TempDir dir;
    test::TempDir shared;
    const std::string target = shared.write("ovraso.ini", "[XML]\nGame=a.xml\n");
    ::chmod(target.c_str(), 0640);
    const fs::path link = dir.path() / "ovraso.ini";
    // The link sits in one folder and its target in another, so a temporary file could be left in
    // either.
    fs::create_symlink(target, link);
    ASSERT_TRUE(replaceFileAtomically(link.string(), "[XML]\nGame=b.xml\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readBytes(target), "[XML]\nGame=b.xml\n");
    // The target keeps its permission bits through the replace.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    // Neither folder keeps a temporary file afterwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace kelvo
