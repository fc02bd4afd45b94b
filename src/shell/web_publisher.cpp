/*
 * Owns the live outputs and drives them from the settings. apply restarts the server only when the
 * server settings, bind address or serving state differ from the last applied ones, and reports
 * the address to open, or the failure, through signals. The publish folder is restarted only when
 * its path changes. Colours are passed on only when they differ, and stat files and snapshots go
 * straight through. Publishing errors the outputs report later are logged to the kelvo.web
 * category.
 */
#include "shell/web_publisher.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkInterface>

#include "live/live_outputs.h"
#include "viewer/display_colors.h"

Q_LOGGING_CATEGORY(lcWeb, "kelvo.web")

namespace kelvo {

namespace {

std::string hexColor(const QColor& color) {
    return color.name(QColor::HexRgb).toStdString();
}

QString hostOf(const std::string& bound) {
    // A specific address is used as it is, with an IPv6 one bracketed for the URL, so "::1"
    // becomes "[::1]".
    if (bound != "0.0.0.0" && bound != "::") {
        const QString host = QString::fromStdString(bound);
        return host.contains(':') ? "[" + host + "]" : host;
    }
    // For a wildcard bind, the first non-loopback IPv4 address is one other devices can reach;
    // with none found, the loopback address is the fallback.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return "127.0.0.1";
}

}  // namespace

QString openAddress(const std::string& boundAddress, int port) {
    return QString("http://%1:%2/").arg(hostOf(boundAddress)).arg(port);
}

WebPublisher::WebPublisher(QObject* parent)
    : QObject(parent), outputs_(std::make_unique<LiveOutputs>()) {
    outputs_->setPublishErrorSink(
        [](const std::string& text) { qCWarning(lcWeb) << "publishing:" << text.c_str(); });
}

WebPublisher::~WebPublisher() = default;

void WebPublisher::apply(const WebSettings& settings, const std::string& address) {
    // Publishing is applied before the server comparison, so a folder change takes effect even
    // when the server is left alone.
    applyPublishing(settings.publishFolder);
    const std::string bind = address.empty() ? settings.bindAddress() : address;
    // After a failed start, serving() is false while settings.serve is true, so applying the same
    // settings again retries the start.
    if (settings.sameServer(applied_) && bind == appliedAddress_ &&
        outputs_->serving() == settings.serve)
        return;
    applied_ = settings;
    appliedAddress_ = bind;
    // The old server is stopped before any start, and address_ stays empty unless the new start
    // succeeds.
    outputs_->stopServer();
    address_.clear();
    if (!settings.serve) {
        emit addressChanged(address_);
        return;
    }
    const web::StartResult started =
        outputs_->startServer(bind, static_cast<unsigned short>(settings.port));
    if (!started) {
        qCWarning(lcWeb) << "web view not started:" << started.description().c_str();
        emit addressChanged(address_);
        emit startFailed(QString::fromStdString(started.description()));
        return;
    }
    // The port comes from the start result rather than from the settings.
    address_ = openAddress(bind, started.port);
    emit addressChanged(address_);
}

// The folder is written at once, so a folder that cannot be written is told when it is chosen.
void WebPublisher::applyPublishing(const std::string& folder) {
    // The same folder, including an empty one, does nothing; a folder that failed is still
    // recorded, so it is not retried until the path changes.
    if (folder == publishedTo_) return;
    publishedTo_ = folder;
    outputs_->stopPublishing();
    if (folder.empty()) return;
    if (const web::PublishStart started = outputs_->startPublishing(folder); !started) {
        const std::string why = started.description();
        qCWarning(lcWeb) << "not publishing:" << why.c_str();
        emit publishFailed(QString::fromLocal8Bit(
            ("The game cannot be published to " + folder + ": " + why).c_str()));
    }
}

void WebPublisher::setColors(const DisplayColors& colors) {
    WebColors web;
    web.page = hexColor(colors.pageBack);
    web.homeBack = hexColor(colors.homeBack);
    web.homeText = hexColor(colors.homeText);
    web.visitorBack = hexColor(colors.visitorBack);
    web.visitorText = hexColor(colors.visitorText);
    if (web == colors_) return;
    colors_ = web;
    outputs_->setColors(web);
}

void WebPublisher::setStatFiles(PlayerStatFilesPtr files) {
    outputs_->setStatFiles(std::move(files));
}

bool WebPublisher::serving() const {
    return outputs_->serving();
}

bool WebPublisher::publishing() const {
    return outputs_->publishing();
}

void WebPublisher::publish(SnapshotPtr game) {
    outputs_->publish(std::move(game));
}

}  // namespace kelvo
