#include "http_fetcher.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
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

// A fetch still running ends with the program: its busy pointer goes with it.
HttpFetcher::~HttpFetcher() {
    if (fetchBusy_) QApplication::restoreOverrideCursor();
}

void HttpFetcher::startFetch(const QString& address, const QString& localName,
                             bool reportFailure, Done done, AcceptBody accept) {
    fetchSucceeded_ = false;
    if (fetchBusy_) return;
    // Set only for a fetch that runs: a dropped request must not silence the running one.
    fetchReportsFailure_ = reportFailure;
    fetchBusy_ = true;
    done_ = std::move(done);
    acceptBody_ = std::move(accept);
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

// A success needs a success status from the server and, when asked for, a body found fit.
void HttpFetcher::finishGet(QNetworkReply* reply) {
    deadline_->stop();
    disconnect(deadline_, nullptr, reply, nullptr);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered) {
        writeHeaderFile(*reply);
        writeBodyFile(*reply);
    }
    const bool ok = reply->error() == QNetworkReply::NoError && answered &&
                    (!acceptBody_ || acceptBody_(QString::fromLatin1(kBodyFile)));
    reply->deleteLater();
    if (ok) {
        httpXmlSuccess();
    } else {
        httpXmlFailure();
    }
    showStatus(fetchTarget_);
    QApplication::restoreOverrideCursor();
    fetchBusy_ = false;
    if (Done done = std::exchange(done_, {})) done(fetchSucceeded_);
}

namespace {

// Written to a temporary file in the same folder and renamed over the old one: a reader sees the
// old file or the new one, never a half-written or empty one.
bool replaceFile(const QString& name, const QByteArray& bytes) {
    QSaveFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

void HttpFetcher::writeHeaderFile(QNetworkReply& reply) const {
    QByteArray header = statusLine(reply);
    for (const auto& [name, value] : reply.rawHeaderPairs()) header += name + ": " + value + "\r\n";
    replaceFile(kHeaderFile, header + "\r\n");
}

void HttpFetcher::writeBodyFile(QNetworkReply& reply) const {
    replaceFile(kBodyFile, reply.readAll());
}

void HttpFetcher::httpXmlSuccess() {
    QFile body(kBodyFile);
    fetchSucceeded_ = body.open(QIODevice::ReadOnly) && replaceFile(fetchTarget_, body.readAll());
}

void HttpFetcher::httpXmlFailure() {
    if (fetchReportsFailure_) showMessage(messageParent_, "Could not load: " + fetchAddress_);
}

}  // namespace kelvo
