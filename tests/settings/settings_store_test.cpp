/*
 * Tests SettingsStore, a store of sectioned key=value lines bound to one file path. It covers
 * reads with defaults, writes that change one line and keep the rest, writes that are refused or
 * fail, and several writers sharing the file. The fixture points a store at ovraso.ini in a fresh
 * temporary directory, and helpers read and write the raw bytes around it. Some tests start the
 * settings_writer program or fork children that write the same file at once. The fork, FIFO and
 * symlink cases are compiled only off Windows.
 */
#include "settings/settings_store.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
protected:
    // Only the path is set; no file exists until a write creates one, which the fresh-start test
    // relies on.
    void SetUp() override { store_.setPath(temp_.file("ovraso.ini")); }

    void putFile(const std::string& text) {
        // Binary mode keeps "\r\n" bytes as given, which the CRLF cases depend on.
        std::ofstream(store_.path(), std::ios::binary) << text;
    }
    std::string fileText() const {
        std::ifstream in(store_.path(), std::ios::binary);
        // Reads the file byte for byte; a missing file gives an empty string because the stream
        // fails at once.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempDir temp_;
    // Refers into temp_, which is declared before this member and so is constructed first and
    // destroyed last.
    const fs::path& dir_ = temp_.path();
    SettingsStore store_;
};

TEST_F(SettingsStoreTest, FreshStartAnswersEveryDefaultAndCreatesNothing) {
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
    };
    const Case cases[] = {
        {"XML", "Sequence", "1"},    {"XML", "Alive", ""},
        {"XML", "Game", ""},         {"XML", "Season-V", ""},
        {"Window", "Options", ""},   {"Controls", "Print", "1"},
        {"Controls", "Resize", "0"}, {"Colors", "ColorPageback", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(store_.readSetting(c.section, c.key, c.defaultValue), c.defaultValue);
    }
    // Reading every default must leave the temporary directory empty: a read creates neither the
    // file nor anything beside it.
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(SettingsStoreTest, FirstRunNumberWriteCreatesTheFile) {
    // With no file the default "1" is read, so next is 2, and the first write creates a file
    // holding one section with one key.
    const int next = std::stoi(store_.readSetting("XML", "Sequence", "1")) + 1;
    store_.writeSetting("XML", "Sequence", std::to_string(next));
    EXPECT_EQ(fileText(), "[XML]\nSequence=2\n");
    // Section and key names are matched without regard to case.
    EXPECT_EQ(store_.readSetting("xml", "SEQUENCE", "1"), "2");
}

TEST_F(SettingsStoreTest, ReadsAStoredFile) {
    const std::string long150(150, 'p');
    const std::string head =
        "; written by hand\r\n"
        "[xml]\r\n"
        "game = /srv/share/live.xml \r\n"
        "Alive=\r\n"
        "Empty\r\n"
        "url=http://host/g.xml?a=1&b=2\r\n"
        "Season-V=";
    const std::string tail =
        "\r\n"
        "  [ Colors ]\r\n"
        "ColorPageback=0x00e1ffff\r\n"
        "ColorVtext=00800000\r\n"
        "#ColorHtext=0x00000080\r\n"
        "[Window]\r\n"
        "Options=10,20,300,400\r\n"
        "[XML]\r\n"
        "Game=second section loses\r\n"
        "Career-H=from the second section";
    // The Season-V value is 150 'p' characters spliced between head and tail, so one value is
    // longer than the 132 that a read returns.
    putFile(head + long150 + tail);
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    // Of two [XML] sections the first one's Game wins, yet Career-H, found only in the second, is
    // still read.
    const Case cases[] = {
        {"XML", "Game", "/srv/share/live.xml"},       // names in any case, blanks trimmed
        {"Xml", "ALIVE", ""},                         // present but empty: not the default
        {"XML", "Empty", "default"},                  // a line without "=" is no key
        {"XML", "url", "http://host/g.xml?a=1&b=2"},  // "=" inside a value
        {"XML", "Season-V", long150.substr(0, 132)},  // cut to 132 characters
        {"colors", "colorpageback", "0x00e1ffff"},    // colour forms come back as stored
        {"Colors", "ColorVtext", "00800000"},
        {"Colors", "ColorHtext", "default"},  // comment line
        {"Colors", "Options", "default"},     // key of another section
        {"Window", "Options", "10,20,300,400"},
        {"XML", "Career-H", "from the second section"},  // last line without a line end
        {"Controls", "Print", "default"},                // missing section
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(store_.readSetting(c.section, c.key, "default"), c.expected);
    }
}

TEST_F(SettingsStoreTest, EachReadSeesTheFileAsItIsNow) {
    putFile("[XML]\nGame=first.xml\n");
    EXPECT_EQ(store_.readSetting("XML", "Game", ""), "first.xml");
    putFile("[XML]\nGame=second.xml\n");
    EXPECT_EQ(store_.readSetting("XML", "Game", ""), "second.xml");
    // Once the file is gone the default comes back, so nothing from an earlier read is kept.
    fs::remove(store_.path());
    EXPECT_EQ(store_.readSetting("XML", "Game", "gone"), "gone");
}

TEST_F(SettingsStoreTest, WriteChangesOneKeyAndKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::string file =
        "; Kelvo settings\n[XML]\nGame=a.xml\nSequence=7\n\n[Colors]\nColorVtext=0x00800000\n";
    // Each case writes one key into a starting text and compares the whole file. An existing key
    // keeps the file's spelling of section and key, and only its value changes. A new key goes
    // after the section's last key and before blank lines. A new section is appended at the end.
    // The file's line end is reused, and a missing final line end is added before anything is
    // appended.
    const Case cases[] = {
        {"replace, file's spelling kept", file, "xml", "GAME", "b.xml",
         "; Kelvo settings\n[XML]\nGame=b.xml\nSequence=7\n\n[Colors]\nColorVtext=0x00800000\n"},
        {"new key after the section's last key", file, "XML", "Alive", "/tmp/alive.txt",
         "; Kelvo settings\n[XML]\nGame=a.xml\nSequence=7\nAlive=/tmp/alive.txt\n\n[Colors]\n"
         "ColorVtext=0x00800000\n"},
        {"new section at the end", file, "Window", "Options", "1,2,3,4",
         file + "[Window]\nOptions=1,2,3,4\n"},
        {"empty value", file, "XML", "Game", "",
         "; Kelvo settings\n[XML]\nGame=\nSequence=7\n\n[Colors]\nColorVtext=0x00800000\n"},
        {"last line without a line end", "[XML]\nGame=a.xml", "XML", "Season-V", "v.xml",
         "[XML]\nGame=a.xml\nSeason-V=v.xml\n"},
        {"new section after a last line without a line end", "[XML]\nGame=a.xml", "Colors",
         "ColorHtext", "0x00000080", "[XML]\nGame=a.xml\n[Colors]\nColorHtext=0x00000080\n"},
        {"CRLF file stays CRLF", "[XML]\r\nGame=a.xml\r\n", "XML", "Sequence", "3",
         "[XML]\r\nGame=a.xml\r\nSequence=3\r\n"},
        {"blanks around = and in header", "  [ xml ]  \ngame = a.xml\n", "XML", "Game", "c.xml",
         "  [ xml ]  \ngame=c.xml\n"},
        {"section with no keys yet", "[XML]\n[Colors]\nColorVtext=1\n", "XML", "Game", "g",
         "[XML]\nGame=g\n[Colors]\nColorVtext=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putFile(c.before);
        store_.writeSetting(c.section, c.key, c.value);
        EXPECT_EQ(fileText(), c.after);
        // Every written value, the empty one included, must read back as written rather than as
        // the default.
        EXPECT_EQ(store_.readSetting(c.section, c.key, "default"), c.value);
    }
}

TEST_F(SettingsStoreTest, LongValueIsStoredWholeAndReadBackCut) {
    // 5 + 145 = 150 characters: stored whole in the file, read back as its first 132.
    const std::string path150 = "/srv/" + std::string(145, 'g');
    store_.writeSetting("XML", "Game", path150);
    EXPECT_EQ(fileText(), "[XML]\nGame=" + path150 + "\n");
    EXPECT_EQ(store_.readSetting("XML", "Game", ""), path150.substr(0, 132));
}

TEST_F(SettingsStoreTest, WriteThatCannotBeDoneIsIgnored) {
    putFile("[XML]\nGame=a.xml\n");
    ::chmod(store_.path().c_str(), 0444);
    store_.writeSetting("XML", "Game", "b.xml");
    EXPECT_EQ(fileText(), "[XML]\nGame=a.xml\n");

    ::chmod(store_.path().c_str(), 0644);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would put a line into the file that reads back differently: a line end in the
    // value, "=" in the key, "]" in the section name, an empty name, or a key starting with "[".
    // Each such write must leave the file unchanged.
    const Case breaksTheFile[] = {
        {"XML", "Game", "a.xml\n[Colors]"},
        {"XML", "Ga=me", "x"},
        {"X]ML", "Game", "x"},
        {"XML", "", "x"},
        {"", "Game", "x"},
        {"XML", "[Game", "x"},
    };
    for (const auto& c : breaksTheFile) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        store_.writeSetting(c.section, c.key, c.value);
        EXPECT_EQ(fileText(), "[XML]\nGame=a.xml\n");
    }

    // The folder of this path does not exist; the write must neither store anything nor create the
    // folder.
    SettingsStore nowhere((dir_ / "missing-folder" / "ovraso.ini").string());
    nowhere.writeSetting("XML", "Game", "b.xml");
    EXPECT_EQ(nowhere.readSetting("XML", "Game", "default"), "default");
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

TEST_F(SettingsStoreTest, WriteKeepsFileModeAndLeavesNoTemporaryFile) {
    putFile("[XML]\nGame=a.xml\n");
    ::chmod(store_.path().c_str(), 0640);
    // After five writes the mode set above must be kept, and the folder may hold only the file and
    // its ".lock" companion, with no temporary file left.
    for (int i = 0; i < 5; ++i) store_.writeSetting("XML", "Sequence", std::to_string(i));
    struct stat info {};
    ASSERT_EQ(::stat(store_.path().c_str(), &info), 0);
#ifndef _WIN32  // Windows keeps no group and other permissions
    EXPECT_EQ(info.st_mode & 07777, 0640u);
#endif
    auto entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"ovraso.ini", "ovraso.ini.lock"}));
}

// Another program writing to the same settings file.
std::unique_ptr<test::ChildProcess> startWriter(const std::string& ini,
                                                std::vector<std::string> args) {
    // The writer program takes the settings path first, then the mode and its numbers, in the
    // order of its own usage text.
    args.insert(args.begin(), ini);
    return std::make_unique<test::ChildProcess>(
        test::ChildCommand{SETTINGS_WRITER_EXE, args, {}, {}, {}, {}});
}

TEST_F(SettingsStoreTest, TwoProgramsWritingAtOnceLoseNoKey) {
    // Each of two writers stores 150 keys in the shared section and in its own section. A key that
    // one writer's write dropped while replacing the other's reads back as "lost".
    constexpr int kKeys = 150;
    std::vector<std::unique_ptr<test::ChildProcess>> children;
    for (int copy = 0; copy < 2; ++copy) {
        children.push_back(
            startWriter(store_.path(), {"keys", std::to_string(copy), std::to_string(kKeys)}));
    }
    // Each child gets 120 seconds, and a nonzero exit fails the test.
    for (auto& child : children) ASSERT_EQ(child->waitFor(std::chrono::seconds(120)), 0);
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < kKeys; ++i) {
            const auto name = "C" + std::to_string(copy) + "-" + std::to_string(i);
            SCOPED_TRACE(name);
            EXPECT_EQ(store_.readSetting("Shared", name, "lost"), "v" + name);
            EXPECT_EQ(store_.readSetting("Copy" + std::to_string(copy), name, "lost"), "w" + name);
        }
    }
}

TEST_F(SettingsStoreTest, ReaderNeverSeesAHalfWrittenFile) {
    // About a thousand lines of some 30 bytes each, with [End] placed last, so a reader that saw a
    // file only partly written would miss "last".
    std::string big = "[Big]\n";
    for (int i = 0; i < 1000; ++i)
        big += "key" + std::to_string(i) + "=" + std::string(20, 'x') + "\n";
    putFile(big + "[End]\nlast=present\n");
    const auto writer = startWriter(store_.path(), {"big", "60"});
    int reads = 0;
    int misses = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The writer's end is sampled before each read, so the loop's final read always happens after
    // the writer has ended.
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = writer->ended();
        ++reads;
        if (store_.readSetting("End", "last", "missing") != "present") ++misses;
    }
    ASSERT_EQ(writer->waitFor(std::chrono::seconds(1)), 0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(misses, 0) << "of " << reads << " reads";
    // Mode "big" with count 60 sets key0 to key59 to "y", so key59 holds the writer's last value.
    EXPECT_EQ(store_.readSetting("Big", "key59", ""), "y");
    EXPECT_EQ(store_.readSetting("End", "last", "missing"), "present");
}

#ifndef _WIN32  // the writers below are forked children
pid_t runInChild(const std::function<void()>& job) {
    const pid_t pid = ::fork();
    // The child runs the job and leaves through _exit, so the forked copy of the test process runs
    // no exit handlers of its own; the parent gets the pid.
    if (pid == 0) {
        job();
        ::_exit(0);
    }
    return pid;
}

// Polls each child every 5 ms against one shared deadline. A child still running past it is killed
// and reaped, which leaves a signal status that counts as failure. Returns true only when every
// child exited with status 0.
bool waitForChildren(const std::vector<pid_t>& pids, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool allWell = true;
    for (const pid_t pid : pids) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allWell;
}

// Each child makes 60 read-modify-write updates from the default "0". If two updates ever read the
// same stored value, one increment is lost and the total falls below 2 × 60 = 120.
TEST_F(SettingsStoreTest, UpdatesFromTwoProgramsAtOnceNeverReadTheSameValue) {
    constexpr int kUpdates = 60;
    std::vector<pid_t> children;
    for (int copy = 0; copy < 2; ++copy) {
        children.push_back(runInChild([this] {
            for (int i = 0; i < kUpdates; ++i) {
                store_.updateSetting("XML", "Sequence", "0", [](const std::string& stored) {
                    return std::to_string(std::stoi(stored) + 1);
                });
            }
        }));
    }
    ASSERT_TRUE(waitForChildren(children, std::chrono::seconds(60)));
    EXPECT_EQ(store_.readSetting("XML", "Sequence", ""), std::to_string(2 * kUpdates));
}

TEST_F(SettingsStoreTest, UpdateWithoutAFileStartsFromTheDefault) {
    std::string seen;
    // With no file the callback receives the default "1", and the value it returns is what is
    // written.
    store_.updateSetting("XML", "Sequence", "1", [&](const std::string& stored) {
        seen = stored;
        return std::string("2");
    });
    EXPECT_EQ(seen, "1");
    EXPECT_EQ(fileText(), "[XML]\nSequence=2\n");
}

// Moves the modification time back by the given minutes, so a file looks as old as a leftover from
// an earlier run.
void age(const fs::path& file, std::chrono::minutes by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

// Writers killed in the middle of a write: the file stays whole, and their temporary files are
// gone after the next start.
TEST_F(SettingsStoreTest, KilledWritersLeaveAWholeFileAndTheNextStartClearsUp) {
    std::string big = "[Big]\n";
    for (int i = 0; i < 500; ++i)
        big += "key" + std::to_string(i) + "=" + std::string(20, 'x') + "\n";
    putFile(big + "[End]\nlast=present\n");
    // 300 writers, each killed after 200 plus (kill × 37) mod 3000 microseconds, so kills land at
    // different points of a write. For example, kill 1 waits 237 µs and kill 100 waits 200 + 700 =
    // 900 µs.
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t writer = runInChild([this] {
            for (int i = 0;; ++i) store_.writeSetting("Big", "key" + std::to_string(i % 500), "y");
        });
        std::this_thread::sleep_for(std::chrono::microseconds(200 + (kill * 37) % 3000));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    EXPECT_EQ(store_.readSetting("End", "last", "missing"), "present");
    // Size 20 means key499 still holds its twenty 'x' characters: it is neither missing ("missing"
    // has 7 characters) nor "y".
    EXPECT_EQ(store_.readSetting("Big", "key499", "missing").size(), 20u);
    // The next start comes a while later; one writer of a program still running just began.
    for (const std::string& name : folderEntries())
        if (name.starts_with("ovraso.ini.tmp")) age(dir_ / name, std::chrono::minutes(2));
    // A fresh temporary name stands for a writer that is still running, and "tmp-notes", aged
    // below, has a name not ending in a number.
    std::ofstream(dir_ / "ovraso.ini.tmp999999") << "running";
    std::ofstream(dir_ / "ovraso.ini.tmp-notes") << "someone's";
    age(dir_ / "ovraso.ini.tmp-notes", std::chrono::minutes(2));

    store_.removeStaleTemporaries();

    // Only the settings file, its lock, the fresh file and "tmp-notes" may remain, so every aged
    // leftover of the killed writers must have been removed.
    auto entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"ovraso.ini", "ovraso.ini.lock",
                                                 "ovraso.ini.tmp-notes", "ovraso.ini.tmp999999"}));
}
#endif

// A folder or a FIFO in the settings file's place: defaults, nothing stored, nothing thrown and
// nothing waiting for a writer.
TEST_F(SettingsStoreTest, ANonFileInThePlaceOfTheSettingsGivesDefaults) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { fs::create_directory(path); }},
#ifndef _WIN32
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // The store is const here: reading, writing and canStore are all called through a const
        // object.
        const SettingsStore store(dir.file("ovraso.ini"));
        c.make(store.path());
        EXPECT_FALSE(store.canStore());
        EXPECT_EQ(store.readSetting("XML", "Sequence", "1"), "1");
        EXPECT_NO_THROW(store.writeSetting("XML", "Sequence", "2"));
        EXPECT_EQ(store.readSetting("XML", "Sequence", "1"), "1");
        EXPECT_FALSE(fs::is_regular_file(store.path()));
    }
    // With no file yet canStore is true, and it stays true once a regular file is there.
    EXPECT_TRUE(store_.canStore());
    putFile("[XML]\nGame=a.xml\n");
    EXPECT_TRUE(store_.canStore());
}

#ifndef _WIN32
TEST_F(SettingsStoreTest, ALinkedSettingsFileIsWrittenThroughTheLink) {
    test::TempDir shared;
    const std::string target = shared.write("ovraso.ini", "[XML]\nGame=a.xml\n");
    const SettingsStore linked((dir_ / "linked.ini").string());
    // The link target is relative to dir_, where the link lives. The write must change the
    // target's text and keep the link a link, not replace it with a regular file.
    fs::create_symlink(fs::relative(target, dir_), linked.path());
    linked.writeSetting("XML", "Sequence", "7");
    EXPECT_TRUE(fs::is_symlink(linked.path()));
    EXPECT_EQ(test::readBytes(target), "[XML]\nGame=a.xml\nSequence=7\n");
    EXPECT_EQ(linked.readSetting("XML", "Game", ""), "a.xml");
}
#endif

}  // namespace
}  // namespace kelvo
