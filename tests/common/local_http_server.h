#pragma once

// A tiny HTTP server on 127.0.0.1 for the fetch tests. It runs on the test's own thread: the
// fetch's local event loop serves it. Each path gets a fixed answer; unknown paths get 404.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace kelvo::test_support {

struct HttpAnswer {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body{};
    bool silent = false;   // accept the request and never answer
    QByteArray raw{};      // when set, sent instead of a formed answer, and the connection stays
    bool endless = false;  // after raw, chunks of a body that never ends (up to kEndlessLimit)
};

// An endless body stops here all the same, so a fetch that fails to cut it off cannot run away.
constexpr qint64 kEndlessLimit = qint64{256} * 1024 * 1024;

class LocalHttpServer {
public:
    // server: a QTcpServer, or a QSslServer for HTTPS.
    explicit LocalHttpServer(std::unique_ptr<QTcpServer> server = std::make_unique<QTcpServer>())
        : server_(std::move(server)) {
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable,
                         [this] { acceptAll(); });
        server_->listen(QHostAddress::LocalHost, 0);
    }
    ~LocalHttpServer() {
        for (const QPointer<QTcpSocket>& socket : sockets_) delete socket.data();
    }

    bool listening() const { return server_->isListening(); }
    QString url(const QString& path, const QString& scheme = "http") const {
        return QString("%1://127.0.0.1:%2%3").arg(scheme).arg(server_->serverPort()).arg(path);
    }
    void answer(const QByteArray& path, HttpAnswer reply) { answers_[path] = std::move(reply); }
    // Runs while a request is being answered, inside the fetch that sent it.
    void onRequest(std::function<void(const QByteArray& path)> hook) { hook_ = std::move(hook); }
    const QList<QByteArray>& requests() const { return requests_; }

private:
    void acceptAll() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            sockets_ << socket;
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->contains("\r\n\r\n")) respond(*socket, requestPath(*buffer));
            });
        }
    }
    static QByteArray requestPath(const QByteArray& request) {
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        return words.size() > 1 ? words[1] : QByteArray();
    }
    void respond(QTcpSocket& socket, const QByteArray& path) {
        requests_ << path;
        if (hook_) hook_(path);
        const HttpAnswer reply = answers_.value(path, HttpAnswer{404, "Not Found", "missing"});
        if (reply.silent) return;
        if (!reply.raw.isEmpty()) {
            socket.write(reply.raw);
            if (reply.endless) feedEndlessly(socket);
            return;
        }
        socket.write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
                     "\r\nContent-Type: text/xml\r\nContent-Length: " +
                     QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                     reply.body);
        socket.disconnectFromHost();
    }

    // Keeps a chunked body coming as fast as the client reads it.
    static void feedEndlessly(QTcpSocket& socket) {
        constexpr int kChunk = 64 * 1024;
        const QByteArray chunk =
            QByteArray::number(kChunk, 16) + "\r\n" + QByteArray(kChunk, 'x') + "\r\n";
        auto sent = std::make_shared<qint64>(0);
        const auto more = [&socket, chunk, sent] {
            while (socket.bytesToWrite() < 4 * chunk.size() && *sent < kEndlessLimit) {
                socket.write(chunk);
                *sent += chunk.size();
            }
        };
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
        more();
    }

    std::unique_ptr<QTcpServer> server_;
    QHash<QByteArray, HttpAnswer> answers_;
    QList<QByteArray> requests_;
    QList<QPointer<QTcpSocket>> sockets_;
    std::function<void(const QByteArray&)> hook_;
};

}  // namespace kelvo::test_support
