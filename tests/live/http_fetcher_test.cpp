/*
 * Tests HttpFetcher, which fetches an address into a named target file in the current folder and
 * also writes the server's raw header and body to header.htm and body.htm. SetUp gives each test a
 * fresh temporary folder, records both status callbacks into lists, and gathers reported messages
 * in a MessageCapture. Each test has a LocalHttpServer answer chosen paths, calls fetch, and then
 * checks the success, busy and too-large flags, the files, the status lists, the override cursor
 * and the messages. fetch finishes before it returns, and the server's onRequest hook runs while a
 * fetch is in progress. Failure and hostile answers are covered by parameterized suites built from
 * case tables.
 */
#include "live/http_fetcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "local_http_server.h"
#include "viewer/desktop_feedback.h"
#include "viewer/message.h"

namespace kelvo {
namespace {

using test_support::HttpAnswer;
using test_support::LocalHttpServer;

// A file that cannot be opened reads as "<missing>", so an absent file never equals real content
// and can be checked for explicitly.
QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after
    // a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The fetch names its files without a folder: run each test in a fresh current directory.
class HttpFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The previous folder is saved so TearDown can restore it before dir_ deletes the
        // temporary folder.
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        fetcher_.setViewerStatus([this](const QString& text) { viewerStatus_ << text; });
        fetcher_.setMainStatus([this](const QString& text) { mainStatus_ << text; });
        showFetchOnDesktop(fetcher_, nullptr);
    }
    void TearDown() override { QDir::setCurrent(previousDir_); }

    QTemporaryDir dir_;
    QString previousDir_;
    HttpFetcher fetcher_;
    QStringList viewerStatus_;
    QStringList mainStatus_;
    MessageCapture messages_;
};

TEST_F(HttpFetcherTest, SuccessWritesHeaderBodyAndTargetAndShowsAddressThenName) {
    LocalHttpServer server;
    server.answer("/live/game.xml", HttpAnswer{200, "OK", "<sogame></sogame>\r\n"});
    Qt::CursorShape pointerDuringFetch = Qt::ArrowCursor;
    // The hook runs while the request is in progress, so it records the cursor shape during the
    // fetch rather than after it.
    server.onRequest([&](const QByteArray&) {
        if (QApplication::overrideCursor())
            pointerDuringFetch = QApplication::overrideCursor()->shape();
    });
    const QString address = server.url("/live/game.xml");

    fetcher_.fetch(address, "game.xml", true);

    EXPECT_TRUE(fetcher_.fetchSucceeded());
    EXPECT_FALSE(fetcher_.fetchBusy());
    EXPECT_EQ(readAll("body.htm"), "<sogame></sogame>\r\n");
    EXPECT_EQ(readAll("game.xml"), "<sogame></sogame>\r\n");
    const QByteArray header = readAll("header.htm");
    EXPECT_TRUE(header.startsWith("HTTP/1.1 200 OK\r\n")) << header.toStdString();
    EXPECT_TRUE(header.contains("Content-Type: text/xml\r\n")) << header.toStdString();
    // Both status callbacks receive the address first and then the target name.
    EXPECT_EQ(viewerStatus_, (QStringList{address, "game.xml"}));
    EXPECT_EQ(mainStatus_, (QStringList{address, "game.xml"}));
    EXPECT_EQ(pointerDuringFetch, Qt::BusyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(HttpFetcherTest, SuccessReplacesAnExistingTarget) {
    LocalHttpServer server;
    server.answer("/seas.xml", HttpAnswer{200, "OK", "new"});
    // The old content is longer than the new, so an in-place overwrite without truncation would
    // leave "newand longer".
    writeFile("seas.xml", "old and longer");
    fetcher_.fetch(server.url("/seas.xml"), "seas.xml", true);
    EXPECT_TRUE(fetcher_.fetchSucceeded());
    EXPECT_EQ(readAll("seas.xml"), "new");
}

enum class Fault { NotFound, ServerError, Refused, NeverAnswers };

struct FailureCase {
    const char* name;
    Fault fault;
    bool reportFailure;
};

// Each fault appears once with reportFailure on and once with it off.
const FailureCase kFailureCases[] = {
    {"NotFoundReported", Fault::NotFound, true},
    {"NotFoundSilent", Fault::NotFound, false},
    {"ServerErrorReported", Fault::ServerError, true},
    {"ServerErrorSilent", Fault::ServerError, false},
    {"RefusedReported", Fault::Refused, true},
    {"RefusedSilent", Fault::Refused, false},
    {"NeverAnswersReported", Fault::NeverAnswers, true},
    {"NeverAnswersSilent", Fault::NeverAnswers, false},
};

class HttpFetcherFailureTest : public HttpFetcherTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// The address of a failing fetch for the case; the server must outlive the fetch.
QString failingAddress(Fault fault, LocalHttpServer& server) {
    // The NotFound path is never registered, so the server gives its default 404.
    switch (fault) {
        case Fault::NotFound:
            return server.url("/nowhere.xml");
        case Fault::ServerError:
            server.answer("/broken.xml", HttpAnswer{500, "Internal Server Error", "oops"});
            return server.url("/broken.xml");
        case Fault::Refused: {
            // A free local port is bound and released at once, which leaves nothing listening on
            // it for the fetch.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            const quint16 port = closed.serverPort();
            closed.close();
            return QString("http://127.0.0.1:%1/game.xml").arg(port);
        }
        case Fault::NeverAnswers:
            // The answer is registered with its extra flag set; the test below relies on it
            // holding the fetch until its timeout.
            server.answer("/slow.xml", HttpAnswer{200, "OK", "", true});
            return server.url("/slow.xml");
    }
    // Reached only for a value outside the enum.
    return {};
}

TEST_P(HttpFetcherFailureTest, KeepsTheTargetAndReportsOnlyWhenAsked) {
    const FailureCase& c = GetParam();
    LocalHttpServer server;
    const QString address = failingAddress(c.fault, server);
    writeFile("game.xml", "previous game");
    // A 300 ms timeout lets NeverAnswers fail well inside the 5000 ms bound checked below.
    fetcher_.setTimeoutMs(300);
    QElapsedTimer clock;
    clock.start();

    fetcher_.fetch(address, "game.xml", c.reportFailure);

    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(fetcher_.fetchSucceeded());
    EXPECT_FALSE(fetcher_.fetchBusy());
    // With every fault, the earlier target content stays in place.
    EXPECT_EQ(readAll("game.xml"), "previous game");
    EXPECT_EQ(viewerStatus_, (QStringList{address, "game.xml"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QStringList expected =
        c.reportFailure ? QStringList{"Could not load: " + address} : QStringList{};
    EXPECT_EQ(messages_.messages(), expected);
}

// Test names take the case's name, for example
// Faults/HttpFetcherFailureTest.KeepsTheTargetAndReportsOnlyWhenAsked/RefusedSilent.
INSTANTIATE_TEST_SUITE_P(Faults, HttpFetcherFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers a careless or hostile server may give. None may grow without end, take the fetch's
// whole time, or put anything but a fetched document in the target.
struct HostileCase {
    const char* name;
    QByteArray head;  // "%SECRET%" stands for the address of a local file with a secret in it
    // Passed to the server as the answer's endless setting.
    bool endless;
    // The expected fetchTooLarge value; it also adds " (more than 1 MB)" to the expected message.
    bool tooLarge;
};

// The chunked head never finishes its body. The Content-Length head announces 100000000000 bytes
// but sends only "<sogame>". The redirect points to a file: URL and is not too large.
const HostileCase kHostileCases[] = {
    {"EndlessChunkedBody",
     "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n", true, true},
    {"HugeContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n<sogame>", false,
     true},
    {"RedirectToALocalFile",
     "HTTP/1.1 302 Found\r\nLocation: %SECRET%\r\nContent-Length: 0\r\n\r\n", false, false},
};

class HostileAnswerTest : public HttpFetcherTest,
                          public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileAnswerTest, FailsSoonAndKeepsTheLastGoodGame) {
    const HostileCase& c = GetParam();
    writeFile("secret.xml", "<sogame>secret</sogame>");
    // toEncoded gives the absolute file: URL of secret.xml inside the temporary folder.
    const QByteArray secret =
        QUrl::fromLocalFile(QDir::current().filePath("secret.xml")).toEncoded();
    LocalHttpServer server;
    // c.head is copied first because replace changes the array in place and the case is const.
    server.answer("/game.xml", HttpAnswer{.raw = QByteArray(c.head).replace("%SECRET%", secret),
                                          .endless = c.endless});
    writeFile("game.xml", "<sogame>last good</sogame>");
    // A 1 MB limit is what makes the expected note read " (more than 1 MB)".
    fetcher_.setMaxBodyBytes(1024 * 1024);
    QElapsedTimer clock;
    clock.start();

    fetcher_.fetch(server.url("/game.xml"), "game.xml", true);

    // The timeout is left at its 30000 ms default, so a finish within 10000 ms shows that each
    // case fails on its size or its redirect, not on the timeout.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(fetcher_.fetchSucceeded());
    EXPECT_EQ(fetcher_.fetchTooLarge(), c.tooLarge);
    EXPECT_EQ(readAll("game.xml"), "<sogame>last good</sogame>");
    // The redirect must not bring the secret file's content into body.htm.
    EXPECT_FALSE(readAll("body.htm").contains("secret"));
    const QString note = c.tooLarge ? " (more than 1 MB)" : "";
    EXPECT_EQ(messages_.messages(),
              QStringList{"Could not load: " + server.url("/game.xml") + note});
}

INSTANTIATE_TEST_SUITE_P(Answers, HostileAnswerTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFetcherTest, BodiesUpToSixtyFourMegabytesAreTaken) {
    // The default limit is 64 * 1024 * 1024 = 67108864 bytes.
    EXPECT_EQ(HttpFetcher::kDefaultMaxBodyBytes, 64 * 1024 * 1024);
    LocalHttpServer server;
    // A body of exactly 1048576 bytes with a limit of 1048576 succeeds, so a body equal to the
    // limit is accepted.
    server.answer("/game.xml", HttpAnswer{200, "OK", QByteArray(1024 * 1024, 'x')});
    fetcher_.setMaxBodyBytes(1024 * 1024);
    fetcher_.fetch(server.url("/game.xml"), "game.xml", true);
    EXPECT_TRUE(fetcher_.fetchSucceeded());
    EXPECT_EQ(readAll("game.xml").size(), 1024 * 1024);
}

TEST_F(HttpFetcherTest, ErrorStatusStillWritesTheServersAnswer) {
    LocalHttpServer server;
    fetcher_.fetch(server.url("/nowhere.xml"), "game.xml", false);
    // Even on a 404, the header and the server's "missing" body are written, but no target is
    // created.
    EXPECT_TRUE(readAll("header.htm").startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_EQ(readAll("body.htm"), "missing");
    EXPECT_EQ(readAll("game.xml"), "<missing>");
}

TEST_F(HttpFetcherTest, TimeOutIsThirtySecondsUnlessSet) {
    // A fresh fetcher is used so that no setting made on the fixture's fetcher can affect the
    // default.
    EXPECT_EQ(HttpFetcher().timeoutMs(), 30000);
}

TEST_F(HttpFetcherTest, FetchAskedForDuringAFetchIsDropped) {
    LocalHttpServer server;
    server.answer("/game.xml", HttpAnswer{404, "Not Found", "gone"});
    bool nestedSucceeded = true;
    bool busyInside = false;
    // The nested fetch starts while the outer one is busy. It must send no request, create no file
    // and report failure.
    server.onRequest([&](const QByteArray&) {
        busyInside = fetcher_.fetchBusy();
        fetcher_.fetch(server.url("/other.xml"), "other.xml", false);
        nestedSucceeded = fetcher_.fetchSucceeded();
    });

    fetcher_.fetch(server.url("/game.xml"), "game.xml", true);

    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(nestedSucceeded);
    EXPECT_EQ(server.requests(), QList<QByteArray>{"/game.xml"});
    EXPECT_FALSE(QFile::exists("other.xml"));
    // The silent request that was dropped does not silence the running one.
    EXPECT_EQ(messages_.messages(), QStringList{"Could not load: " + server.url("/game.xml")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HttpFetcherTest, TimerTicksRunWhileTheFetchWaits) {
    LocalHttpServer server;
    server.answer("/slow.xml", HttpAnswer{200, "OK", "", true});
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer during a 400 ms wait could tick about 20 times; at least 3 ticks shows that
    // events are processed while the fetch waits.
    timer.start(20);
    fetcher_.setTimeoutMs(400);
    fetcher_.fetch(server.url("/slow.xml"), "game.xml", false);
    EXPECT_GE(ticks, 3);
}

QByteArray testDataFile(const char* name) {
    // KELVO_TEST_DATA comes from the build and names the test data folder.
    return readAll(QString(KELVO_TEST_DATA) + "/tls/" + name);
}

TEST_F(HttpFetcherTest, HttpsAddressIsFetched) {
    // Skipped when Qt has no TLS backend, since neither side could then set up HTTPS.
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    const QSslCertificate certificate(testDataFile("loopback.crt"));
    const QSslKey key(testDataFile("loopback.key"), QSsl::Rsa);
    ASSERT_FALSE(certificate.isNull());
    auto tls = std::make_unique<QSslServer>();
    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(certificate);
    serverTls.setPrivateKey(key);
    tls->setSslConfiguration(serverTls);
    // Trust the test's own certificate for this test only.
    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = previous;
    trusting.addCaCertificate(certificate);
    // The default configuration is process-wide, so the fetcher's connection trusts the test
    // certificate without any setting on the fetcher.
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The server takes ownership of the TLS listener.
    LocalHttpServer server(std::move(tls));
    server.answer("/secure.xml", HttpAnswer{200, "OK", "<sogame/>"});

    fetcher_.fetch(server.url("/secure.xml", "https"), "game.xml", true);

    // Restored right after the fetch so later tests do not trust the test certificate.
    QSslConfiguration::setDefaultConfiguration(previous);
    EXPECT_TRUE(fetcher_.fetchSucceeded());
    EXPECT_EQ(readAll("game.xml"), "<sogame/>");
    // On failure, the messages are joined with '|' to show why the HTTPS fetch failed.
    EXPECT_TRUE(messages_.messages().isEmpty()) << messages_.messages().join('|').toStdString();
}

}  // namespace
}  // namespace kelvo
