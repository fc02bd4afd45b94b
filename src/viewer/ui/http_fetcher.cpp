#include "http_fetcher.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <utility>

#include "message.h"

namespace kelvo {

namespace {

QByteArray statusLine(const QNetworkReply& reply) {
    const int code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason =
        reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const bool http2 = reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    return (http2 ? "HTTP/2 " : "HTTP/1.1 ") + QByteArray::number(code) + ' ' + reason + "\r\n";
}

}  // namespace

HttpFetcher::HttpFetcher(QObject* parent) : QObject(parent), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
}

void HttpFetcher::startFetch(const QString& address, const QString& localName,
                             bool reportFailure, Done done) {
    fetchSucceeded_ = false;
    if (fetchBusy_) return;
    // Set only for a fetch that runs: a dropped request must not silence the running one.
    fetchReportsFailure_ = reportFailure;
    fetchBusy_ = true;
    done_ = std::move(done);
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    showStatus(address);
    fetchTarget_ = localName;
    fetchAddress_ = address;
    QNetworkReply* reply = httpXml.get(QNetworkRequest{QUrl(address)});
    connect(deadline_, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishGet(reply); });
    deadline_->start(timeoutMs_);
}

void HttpFetcher::FetchHttpFile(const QString& address, const QString& localName,
                                bool reportFailure) {
    if (fetchBusy_) {
        fetchSucceeded_ = false;
        return;
    }
    QEventLoop loop;
    startFetch(address, localName, reportFailure, [&loop](bool) { loop.quit(); });
    if (fetchBusy_) loop.exec();
}

void HttpFetcher::showStatus(const QString& text) {
    if (viewerStatus_) viewerStatus_(text);
    if (mainStatus_) mainStatus_(text);
}

// Success: the server answered with a success status.
void HttpFetcher::finishGet(QNetworkReply* reply) {
    deadline_->stop();
    disconnect(deadline_, nullptr, reply, nullptr);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered) {
        writeHeaderFile(*reply);
        writeBodyFile(*reply);
    }
    const bool ok = reply->error() == QNetworkReply::NoError && answered;
    reply->deleteLater();
    if (ok) {
        httpXmlSuccess();
    } else {
        httpXmlFailure();
    }
    showStatus(fetchTarget_);
    QApplication::restoreOverrideCursor();
    fetchBusy_ = false;
    if (Done done = std::exchange(done_, {})) done(ok);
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
