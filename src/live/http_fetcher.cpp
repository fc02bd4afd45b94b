#include "live/http_fetcher.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace kelvo {

namespace {

// What the network layer may hold before the fetch takes it.
constexpr qint64 kReadChunkBytes = 1024 * 1024;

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
    if (fetchBusy_ && busy_) busy_(false);
}

void HttpFetcher::startFetch(const QString& address, const QString& localName, bool reportFailure,
                             Done done, AcceptBody accept) {
    fetchSucceeded_ = false;
    if (fetchBusy_) return;
    // Set only for a fetch that runs: a dropped request must not silence the running one.
    fetchReportsFailure_ = reportFailure;
    fetchBusy_ = true;
    fetchTooLarge_ = false;
    body_.clear();
    done_ = std::move(done);
    acceptBody_ = std::move(accept);
    if (busy_) busy_(true);
    showStatus(address);
    fetchTarget_ = localName;
    fetchAddress_ = address;
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = network_->get(QNetworkRequest{QUrl(address)});
    // The body is taken as it comes, so the limit holds however it is sent.
    reply->setReadBufferSize(kReadChunkBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { takeBody(*reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeBody(*reply); });
    connect(deadline_, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishGet(reply); });
    deadline_->start(timeoutMs_);
}

void HttpFetcher::fetch(const QString& address, const QString& localName, bool reportFailure) {
    if (fetchBusy_) {
        fetchSucceeded_ = false;
        return;
    }
    QEventLoop loop;
    startFetch(address, localName, reportFailure, [&loop](bool) { loop.quit(); });
    if (fetchBusy_) loop.exec();
}

QString HttpFetcher::inFolder(const char* name) const {
    return folder_.isEmpty() ? QString::fromLatin1(name) : folder_ + '/' + QLatin1String(name);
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
    if (answered && !fetchTooLarge_) {
        writeHeaderFile(*reply);
        writeBodyFile(body_ + reply->readAll());
    }
    body_.clear();
    const bool ok = reply->error() == QNetworkReply::NoError && answered &&
                    (!acceptBody_ || acceptBody_(bodyFile()));
    reply->deleteLater();
    if (ok) {
        copyBodyToTarget();
    } else {
        tellFailure();
    }
    showStatus(fetchTarget_);
    if (busy_) busy_(false);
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

// An announced length beyond the limit ends the transfer at once; a body without one ends where it
// passes the limit.
void HttpFetcher::takeBody(QNetworkReply& reply) {
    if (fetchTooLarge_) return;
    body_ += reply.readAll();
    const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced <= maxBodyBytes_ && body_.size() <= maxBodyBytes_) return;
    fetchTooLarge_ = true;
    reply.abort();
}

void HttpFetcher::writeHeaderFile(QNetworkReply& reply) const {
    QByteArray header = statusLine(reply);
    for (const auto& [name, value] : reply.rawHeaderPairs()) header += name + ": " + value + "\r\n";
    replaceFile(headerFile(), header + "\r\n");
}

void HttpFetcher::writeBodyFile(const QByteArray& body) const {
    replaceFile(bodyFile(), body);
}

void HttpFetcher::copyBodyToTarget() {
    QFile body(bodyFile());
    fetchSucceeded_ = body.open(QIODevice::ReadOnly) && replaceFile(fetchTarget_, body.readAll());
}

void HttpFetcher::tellFailure() {
    if (!fetchReportsFailure_) return;
    const QString tooLarge = QString(" (more than %1 MB)").arg(maxBodyBytes_ / (1024 * 1024));
    emit message("Could not load: " + fetchAddress_ + (fetchTooLarge_ ? tooLarge : QString()));
}

}  // namespace kelvo
