// Where kelvo-text's outputs go: FIFOs, devices, standard output, the input itself, and outputs
// that cannot take the bytes.

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "game_xml.h"
#include "pdf/game_pdf.h"
#include "pdf_tools.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kRunLimit = std::chrono::minutes(2);

bool isPdf(const std::string& bytes) {
    return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}

// The pages pdfinfo counts in the bytes.
std::string pdfPages(const TempDir& dir, const std::string& bytes) {
    return pdfInfoField(dir.write("read.pdf", bytes), "Pages");
}

// Everything written into the FIFO until its writer closes it, read on a thread of its own and
// for a bounded time.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this] { readAll(); }) {}
    ~FifoReader() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    const std::string& bytes() {
        if (thread_.joinable()) thread_.join();
        return bytes_;
    }

private:
    // With no writer yet a read says 0 as at the end: the end is the first 0 after some bytes.
    void readAll() {
        const auto deadline = Clock::now() + kRunLimit;
        char buffer[65536];
        while (fd_ >= 0 && Clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, 20);
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) bytes_.append(buffer, static_cast<std::size_t>(n));
            if (n == 0 && !bytes_.empty()) return;
            if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int fd_;
    std::string bytes_;
    std::thread thread_;
};

// kelvo-text with its standard output on a pipe that no one reads any more.
CliResult runIntoClosedPipe(const std::vector<std::string>& args) {
    TempDir capture;
    const std::string errPath = capture.file("err");
    int ends[2];
    if (::pipe(ends) != 0) return {};
    ::close(ends[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], 1);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        std::vector<std::string> copies = args;
        std::string exe = KELVO_TEXT_EXE;
        std::vector<char*> argv{exe.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    CliResult result;
    const auto deadline = Clock::now() + kRunLimit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readBytes(errPath);
    return result;
}

// kelvo-text with its standard output on the device that is always full.
CliResult runIntoFullDevice(const std::vector<std::string>& args) {
    TempDir capture;
    ChildProcess child({KELVO_TEXT_EXE, args, "", "", "/dev/full", capture.file("err")});
    CliResult result;
    result.status = child.waitFor(kRunLimit);
    result.err = readBytes(capture.file("err"));
    return result;
}

class KelvoTextOutputsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!pdfAvailable()) GTEST_SKIP() << kNoPdfReason;
        if (!havePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
    }

    // The box score of the sample written to a file, to compare the others with.
    std::string boxScoreFile() {
        const std::string pdf = dir.file("box.pdf");
        const CliResult r = runCli({"--pdf", pdf, kSampleGame});
        EXPECT_EQ(r.status, 0) << r.err;
        return readBytes(pdf);
    }

    TempDir dir;
};

// A FIFO is written through, not replaced: its reader gets the whole document.
TEST_F(KelvoTextOutputsTest, PdfThroughAFifo) {
    const std::string fifo = dir.file("box.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    const CliResult r = runCli({"--pdf", fifo, kSampleGame});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const std::string bytes = reader.bytes();
    EXPECT_TRUE(isPdf(bytes));
    EXPECT_EQ(pdfPages(dir, bytes), "3");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);  // the FIFO, read.pdf
}

// Standard output, by "-" or by its device name, takes the document down a pipe.
TEST_F(KelvoTextOutputsTest, PdfToStandardOutputThroughAPipe) {
    const std::string pages = pdfPages(dir, boxScoreFile());
    for (const char* target : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(target);
        const std::string command = std::string(KELVO_TEXT_EXE) + " --pdf " + target + " '" +
                                    kSampleGame + "' 2>'" + dir.file("err") + "'";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string bytes;
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            bytes.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readBytes(dir.file("err"));
        EXPECT_EQ(readBytes(dir.file("err")), "");
        EXPECT_TRUE(isPdf(bytes));
        EXPECT_EQ(pdfPages(dir, bytes), pages);
    }
}

// An output that is one of the inputs, by any name, is refused before anything is read or written.
TEST_F(KelvoTextOutputsTest, TheInputIsNeverTheOutput) {
    const std::string game = dir.write("game.xml", readBytes(kSampleGame));
    const std::string season = dir.write("season.xml", "<season/>");
    fs::create_hard_link(game, dir.file("hard.xml"));
    fs::create_symlink(game, dir.file("link.xml"));
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"--pdf", game, game}, game},
        {{"--pdf", dir.file("hard.xml"), game}, game},
        {{"--pdf", dir.file("link.xml"), game}, game},
        {{"--pdf", dir.file("hard.xml"), "--page", "summary", dir.file("link.xml")},
         dir.file("link.xml")},
        {{"--season-v", season, "--pdf", season, game}, season},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "kelvo-text: will not write the PDF over its input file: " + c.input + "\n");
        EXPECT_EQ(readBytes(game), readBytes(kSampleGame));
        EXPECT_EQ(readBytes(season), "<season/>");
        EXPECT_TRUE(fs::is_symlink(dir.file("link.xml")));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 4);
    }
}

// Every output that cannot take its bytes, a full device or a pipe whose reader has gone, says
// so and ends with status 2, whatever the run printed.
TEST_F(KelvoTextOutputsTest, WriteFailuresReported) {
    const std::string before = dir.write("before.xml", secondHalf("60:00").text());
    GameXml goal = secondHalf("68:00");
    goal.homeScore = 1;
    goal.scores = R"(<score vh="H" prd="2" time="67:12" name="Ann Lee"></score>)";
    const std::string after = dir.write("after.xml", goal.text());
    const std::vector<std::vector<std::string>> runs = {
        {"--json", kSampleGame},  {"--page", "summary", kSampleGame}, {kSampleGame},
        {"--model", kSampleGame}, {"--moments", before, after},       {"--pdf", "-", kSampleGame},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args.front());
        const CliResult full = runIntoFullDevice(args);
        EXPECT_EQ(full.status, 2);
        EXPECT_EQ(full.err, "kelvo-text: cannot write standard output: No space left on device\n");
        const CliResult closed = runIntoClosedPipe(args);
        EXPECT_EQ(closed.status, 2);
        EXPECT_EQ(closed.err, "kelvo-text: cannot write standard output: Broken pipe\n");
    }
}

// A device named by --pdf is written through and stays the device, also when it is full.
TEST_F(KelvoTextOutputsTest, PdfToAFullDevice) {
    const std::string device = dir.file("full");
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    const int probe = ::open(device.c_str(), O_WRONLY);
    if (probe < 0) GTEST_SKIP() << "devices do not open in this folder";
    ::close(probe);
    const CliResult r = runCli({"--pdf", device, kSampleGame});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kelvo-text: cannot write " + device + ": No space left on device\n");
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace kelvo::test

#endif
