#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "start_dir.h"

namespace kelvo {
namespace {

const std::string kGame = "<sogame><venue visname=\"Guests\" homename=\"Hosts\"/></sogame>\n";

struct SignalCase {
    const char* name;
    int signalNumber;
    bool viewing;  // the viewer is open on a game when the signal comes
};

const SignalCase kSignalCases[] = {
    {"TermWhileViewing", SIGTERM, true},
    {"InterruptWhileViewing", SIGINT, true},
    {"HangUpInTheMainWindow", SIGHUP, false},
};

class Termination : public testing::TestWithParam<SignalCase> {
protected:
    std::string workCopyText() const {
        QFile copy(QString::fromStdString(dir_.file("1.xml")));
        return copy.open(QIODevice::ReadOnly) ? copy.readAll().toStdString() : "<missing>";
    }

    StartDir dir_;
};

// A signal ends the program as its own close would: the work copy goes, the game file stays.
TEST_P(Termination, EndsThroughTheNormalClose) {
    const SignalCase& c = GetParam();
    dir_.write("game.xml", kGame);
    QProcess kelvo;
    kelvo.setWorkingDirectory(QString::fromStdString(dir_.path()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    kelvo.setProcessEnvironment(environment);
    kelvo.start(KELVO_EXE, c.viewing ? QStringList{"game.xml"} : QStringList{});
    ASSERT_TRUE(kelvo.waitForStarted(10000));
    // The viewer is open once the game has been read into the work copy.
    const std::string ready = c.viewing ? kGame : "";
    ASSERT_TRUE(waitUntil([&] { return workCopyText() == ready; }, 30000)) << workCopyText();

    ::kill(static_cast<pid_t>(kelvo.processId()), c.signalNumber);

    ASSERT_TRUE(kelvo.waitForFinished(20000));
    EXPECT_EQ(kelvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelvo.exitCode(), 0) << kelvo.readAllStandardError().toStdString();
    EXPECT_FALSE(dir_.exists("1.xml"));
    EXPECT_TRUE(dir_.exists("game.xml"));
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo
