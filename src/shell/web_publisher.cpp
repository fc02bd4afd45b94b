#include "shell/web_publisher.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkInterface>

#include "viewer/display_colors.h"
#include "web/folder_publisher.h"
#include "web/web_server.h"

Q_LOGGING_CATEGORY(lcWeb, "kelvo.web")

namespace kelvo {

namespace {

std::string hexColor(const QColor& color) {
    return color.name(QColor::HexRgb).toStdString();
}

QString hostOf(const std::string& bound) {
    if (bound != "0.0.0.0" && bound != "::") {
        const QString host = QString::fromStdString(bound);
        return host.contains(':') ? "[" + host + "]" : host;
    }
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
    : QObject(parent),
      server_(std::make_unique<web::WebServer>()),
      folder_(std::make_unique<web::FolderPublisher>()) {
    folder_->setErrorSink(
        [](const std::string& text) { qCWarning(lcWeb) << "publishing:" << text.c_str(); });
}

WebPublisher::~WebPublisher() = default;

void WebPublisher::apply(const WebSettings& settings, const std::string& address) {
    applyPublishing(settings.publishFolder);
    const std::string bind = address.empty() ? settings.bindAddress() : address;
    if (settings.sameServer(applied_) && bind == appliedAddress_ &&
        server_->running() == settings.serve)
        return;
    applied_ = settings;
    appliedAddress_ = bind;
    server_->stop();
    address_.clear();
    if (!settings.serve) {
        emit addressChanged(address_);
        return;
    }
    const web::StartResult started =
        server_->start(bind, static_cast<unsigned short>(settings.port));
    if (!started) {
        qCWarning(lcWeb) << "web view not started:" << started.reason.c_str();
        emit addressChanged(address_);
        emit startFailed(QString::fromStdString(started.reason));
        return;
    }
    address_ = openAddress(bind, started.port);
    emit addressChanged(address_);
}

// The folder is written at once, so a folder that cannot be written is told when it is chosen.
void WebPublisher::applyPublishing(const std::string& folder) {
    if (folder == publishedTo_) return;
    publishedTo_ = folder;
    folder_->stop();
    if (folder.empty()) return;
    if (const std::string why = folder_->start(folder); !why.empty()) {
        qCWarning(lcWeb) << "not publishing:" << why.c_str();
        emit publishFailed(QString::fromLocal8Bit(
            ("The game cannot be published to " + folder + ": " + why).c_str()));
    }
}

void WebPublisher::setColors(const DisplayColors& colors) {
    WebColors web;
    web.page = hexColor(colors.ColorPageback);
    web.homeBack = hexColor(colors.ColorHback);
    web.homeText = hexColor(colors.ColorHtext);
    web.visitorBack = hexColor(colors.ColorVback);
    web.visitorText = hexColor(colors.ColorVtext);
    if (web == colors_) return;
    colors_ = web;
    folder_->setColors(web);
    server_->setColors(std::move(web));
}

void WebPublisher::setStatFiles(PlayerStatFilesPtr files) {
    server_->setStatFiles(std::move(files));
}

bool WebPublisher::serving() const {
    return server_->running();
}

bool WebPublisher::publishing() const {
    return folder_->running();
}

void WebPublisher::publish(SnapshotPtr game) {
    // Both keep the newest game even while stopped, so a later start shows it at once.
    folder_->publish(game);
    server_->publish(std::move(game));
}

}  // namespace kelvo
