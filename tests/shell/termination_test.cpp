#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "start_dir.h"

namespace kelvo {
namespace {

const std::string kGame = "<sogame><venue visname=\"Guests\" homename=\"Hosts\"/></sogame>\n";

enum class Opened { kGame, kNothing, kFifo };

struct SignalCase {
    const char* name;
    int signalNumber;
    Opened opened;
};

const SignalCase kSignalCases[] = {
    {"TermWhileViewing", SIGTERM, Opened::kGame},
    {"InterruptWhileViewing", SIGINT, Opened::kGame},
    {"HangUpInTheMainWindow", SIGHUP, Opened::kNothing},
};

// Kelvo itself, started in a fresh start directory.
class KelvoProcess : public testing::Test {
protected:
    std::string workCopyText() const {
        QFile copy(QString::fromStdString(dir_.file("1.xml")));
        return copy.open(QIODevice::ReadOnly) ? copy.readAll().toStdString() : "<missing>";
    }
    void start(const QStringList& arguments, const QString& extraVariable = {}) {
        kelvo_.setWorkingDirectory(QString::fromStdString(dir_.path()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (!extraVariable.isEmpty()) environment.insert(extraVariable, "1");
        kelvo_.setProcessEnvironment(environment);
        kelvo_.start(KELVO_EXE, arguments);
        ASSERT_TRUE(kelvo_.waitForStarted(10000));
    }
    void signal(int number) { ::kill(static_cast<pid_t>(kelvo_.processId()), number); }

    StartDir dir_;
    QProcess kelvo_;
};

class Termination : public KelvoProcess, public testing::WithParamInterface<SignalCase> {};

// A signal ends the program as its own close would: the work copy goes, the game file stays.
TEST_P(Termination, EndsThroughTheNormalClose) {
    const SignalCase& c = GetParam();
    dir_.write("game.xml", kGame);
    start(c.opened == Opened::kGame ? QStringList{"game.xml"} : QStringList{});
    // The viewer is open once the game has been read into the work copy.
    const std::string ready = c.opened == Opened::kGame ? kGame : "";
    ASSERT_TRUE(waitUntil([&] { return workCopyText() == ready; }, 30000)) << workCopyText();

    signal(c.signalNumber);

    ASSERT_TRUE(kelvo_.waitForFinished(20000));
    EXPECT_EQ(kelvo_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelvo_.exitCode(), 0) << kelvo_.readAllStandardError().toStdString();
    EXPECT_FALSE(dir_.exists("1.xml"));
    EXPECT_TRUE(dir_.exists("game.xml"));
}

// The start-up measurement's early end is the normal close too, with or without a game opened.
TEST_F(KelvoProcess, EndingWhenShownLeavesNoWorkCopy) {
    for (const QStringList& arguments : {QStringList{"game.xml"}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        dir_.write("game.xml", kGame);
        start(arguments, "KELVO_EXIT_WHEN_SHOWN");
        ASSERT_TRUE(kelvo_.waitForFinished(30000));
        EXPECT_EQ(kelvo_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kelvo_.exitCode(), 0) << kelvo_.readAllStandardError().toStdString();
        EXPECT_TRUE(QDir(QString::fromStdString(dir_.path()))
                        .entryList({"[0-9]*.xml"}, QDir::Files)
                        .isEmpty());
        EXPECT_TRUE(dir_.exists("game.xml"));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever holds the interface up (here a game file that is a pipe nobody writes to), a signal
// still ends the program soon after.
TEST_F(KelvoProcess, AStuckProgramStillEndsOnASignal) {
    ASSERT_EQ(::mkfifo(dir_.file("live.xml").c_str(), 0644), 0);
    start({"live.xml"});
    ASSERT_TRUE(waitUntil([&] { return dir_.exists("1.xml"); }, 30000));
    waitUntil([] { return false; }, 1500);  // the first ticks have run

    QElapsedTimer clock;
    clock.start();
    signal(SIGTERM);

    ASSERT_TRUE(kelvo_.waitForFinished(20000));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(dir_.exists("live.xml"));
}

// The start-up message about settings that cannot be stored waits for a person; a signal ends it
// and the program with it.
TEST_F(KelvoProcess, ASignalEndsTheStartUpMessage) {
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir_.file("ovraso.ini"))));
    start({});
    waitUntil([] { return false; }, 3000);  // the message is up
    signal(SIGTERM);
    ASSERT_TRUE(kelvo_.waitForFinished(20000));
    EXPECT_EQ(kelvo_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelvo_.exitCode(), 0) << kelvo_.readAllStandardError().toStdString();
}

// Work copies are the numbered files; the game file is not one.
QStringList workCopiesIn(const std::string& folder) {
    QStringList copies = QDir(QString::fromStdString(folder)).entryList({"*.xml"}, QDir::Files);
    copies.removeAll("game.xml");
    return copies;
}

// Two viewers of one game, stopped together while the game is rewritten: neither leaves its work
// copy behind, as a load after the close would write it again.
TEST(TwoViewers, StoppedTogetherEachRemovesItsOwnWorkCopy) {
    StartDir dir;
    dir.write("game.xml", kGame);
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<QProcess> viewers[2];
        for (auto& viewer : viewers) {
            viewer = std::make_unique<QProcess>();
            viewer->setWorkingDirectory(QString::fromStdString(dir.path()));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            viewer->setProcessEnvironment(environment);
            viewer->start(KELVO_EXE, {"game.xml"});
            ASSERT_TRUE(viewer->waitForStarted(10000));
        }
        ASSERT_TRUE(waitUntil([&] { return workCopiesIn(dir.path()).size() == 2; }, 30000))
            << workCopiesIn(dir.path()).join(" ").toStdString();
        std::atomic<bool> writing{true};
        std::thread writer([&] {
            for (int i = 0; writing && i < 2000; ++i) {
                dir.write("game.xml", kGame);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        waitUntil([] { return false; }, 300);
        for (auto& viewer : viewers) ::kill(static_cast<pid_t>(viewer->processId()), SIGTERM);
        for (auto& viewer : viewers) EXPECT_TRUE(viewer->waitForFinished(20000));
        writing = false;
        writer.join();
        EXPECT_EQ(workCopiesIn(dir.path()), QStringList{});
    }
}

}  // namespace
}  // namespace kelvo
