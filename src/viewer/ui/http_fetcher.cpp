#include "http_fetcher.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "message.h"

namespace kelvo {

namespace {

// The busy pointer for as long as the fetch runs, whichever way it ends.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

QByteArray statusLine(const QNetworkReply& reply) {
    const int code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason =
        reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const bool http2 = reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    return (http2 ? "HTTP/2 " : "HTTP/1.1 ") + QByteArray::number(code) + ' ' + reason + "\r\n";
}

}  // namespace

HttpFetcher::HttpFetcher(QObject* parent) : QObject(parent) {}

void HttpFetcher::FetchHttpFile(const QString& address, const QString& localName,
                                bool reportFailure) {
    fetchSucceeded_ = false;
    if (fetchBusy_) return;
    // Set only for a fetch that runs: a dropped request must not silence the running one.
    fetchReportsFailure_ = reportFailure;
    fetchBusy_ = true;
    {
        BusyPointer busy;
        showStatus(address);
        fetchTarget_ = localName;
        fetchAddress_ = address;
        if (runGet(address)) {
            httpXmlSuccess();
        } else {
            httpXmlFailure();
        }
        showStatus(localName);
    }
    fetchBusy_ = false;
}

void HttpFetcher::showStatus(const QString& text) {
    if (viewerStatus_) viewerStatus_(text);
    if (mainStatus_) mainStatus_(text);
    QApplication::processEvents();
}

// Runs the get in a local event loop; true when the server answered with a success status.
bool HttpFetcher::runGet(const QString& address) {
    QNetworkRequest request{QUrl(address)};
    QNetworkReply* reply = httpXml.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs_);
    if (!reply->isFinished()) loop.exec();
    deadline.stop();

    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered) {
        writeHeaderFile(*reply);
        writeBodyFile(*reply);
    }
    const bool ok = reply->error() == QNetworkReply::NoError && answered;
    reply->deleteLater();
    return ok;
}

void HttpFetcher::writeHeaderFile(QNetworkReply& reply) const {
    QFile file(kHeaderFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(statusLine(reply));
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        file.write(name + ": " + value + "\r\n");
    }
    file.write("\r\n");
}

void HttpFetcher::writeBodyFile(QNetworkReply& reply) const {
    QFile file(kBodyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(reply.readAll());
}

void HttpFetcher::httpXmlSuccess() {
    std::error_code ignored;
    std::filesystem::copy_file(kBodyFile, fetchTarget_.toStdString(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
    fetchSucceeded_ = true;
}

void HttpFetcher::httpXmlFailure() {
    if (fetchReportsFailure_) showMessage(messageParent_, "Could not load: " + fetchAddress_);
}

}  // namespace kelvo
