#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QNetworkReply;
class QTimer;

namespace kelvo {

// Fetches one HTTP(S) document into a local file. The fetch runs in the background of the event
// loop and reports its end; a fetch asked for during a fetch is dropped. The desktop shows a busy
// pointer through its hook and the failure in a message box; without them the fetch shows nothing.
class HttpFetcher : public QObject {
    Q_OBJECT

public:
    using StatusText = std::function<void(const QString&)>;

    static constexpr int kDefaultTimeoutMs = 30000;
    // A body longer than this is no game: the transfer is cut off there.
    static constexpr qint64 kDefaultMaxBodyBytes = qint64{64} * 1024 * 1024;
    static constexpr const char* kHeaderFile = "header.htm";
    static constexpr const char* kBodyFile = "body.htm";

    explicit HttpFetcher(QObject* parent = nullptr);
    ~HttpFetcher() override;

    // The two status texts that show the address, then the local name: the viewer's and the main
    // window's. Either may be left unset.
    void setViewerStatus(StatusText status) { viewerStatus_ = std::move(status); }
    void setMainStatus(StatusText status) { mainStatus_ = std::move(status); }
    using BusyIndicator = std::function<void(bool busy)>;
    void setBusyIndicator(BusyIndicator busy) { busy_ = std::move(busy); }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    int timeoutMs() const { return timeoutMs_; }
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }
    // The folder the header and body files go to; empty: the current folder.
    void setFolder(const QString& folder) { folder_ = folder; }
    QString headerFile() const { return inFolder(kHeaderFile); }
    QString bodyFile() const { return inFolder(kBodyFile); }

    using Done = std::function<void(bool succeeded)>;
    // Says whether the fetched body (in the named file) may replace the local file.
    using AcceptBody = std::function<bool(const QString& bodyFile)>;

    // Starts the transfer and returns at once; done runs when it has ended (not for a dropped
    // fetch). On success "body.htm" is copied to localName and fetchSucceeded() turns true; on
    // failure "Could not load: " and the address is shown only when reportFailure is set.
    void startFetch(const QString& address, const QString& localName, bool reportFailure,
                    Done done = {}, AcceptBody accept = {});
    // The same, returning when the transfer has ended: for the main window, which reads the
    // fetched season and career files before the viewer opens.
    void fetch(const QString& address, const QString& localName, bool reportFailure);

    bool fetchSucceeded() const { return fetchSucceeded_; }
    // The last fetch was cut off because the body outgrew the limit.
    bool fetchTooLarge() const { return fetchTooLarge_; }
    bool fetchBusy() const { return fetchBusy_; }

signals:
    // A failed fetch that asked to be reported, for the person.
    void message(const QString& text);

private:
    QString inFolder(const char* name) const;
    void showStatus(const QString& text);
    void finishGet(QNetworkReply* reply);
    void takeBody(QNetworkReply& reply);
    void writeHeaderFile(QNetworkReply& reply) const;
    void writeBodyFile(const QByteArray& body) const;
    void copyBodyToTarget();
    void tellFailure();

    // Made at the first fetch: most runs read a local file and never need it.
    std::unique_ptr<QNetworkAccessManager> network_;
    StatusText viewerStatus_;
    StatusText mainStatus_;
    BusyIndicator busy_;
    int timeoutMs_ = kDefaultTimeoutMs;
    qint64 maxBodyBytes_ = kDefaultMaxBodyBytes;
    bool fetchSucceeded_ = false;
    bool fetchTooLarge_ = false;
    bool fetchBusy_ = false;
    bool fetchReportsFailure_ = false;
    QString fetchTarget_;
    QString folder_;
    QString fetchAddress_;
    QByteArray body_;
    QTimer* deadline_ = nullptr;
    Done done_;
    AcceptBody acceptBody_;
};

}  // namespace kelvo
