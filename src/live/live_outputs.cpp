#include "live/live_outputs.h"

namespace kelvo {

LiveOutputs::LiveOutputs(const WebColors& colors, web::ServerLimits limits)
    : server_(std::make_unique<web::WebServer>(colors, limits)),
      folder_(std::make_unique<web::FolderPublisher>(colors)) {}

LiveOutputs::~LiveOutputs() = default;

web::StartResult LiveOutputs::startServer(const std::string& address, unsigned short port) {
    return server_->start(address, port);
}

void LiveOutputs::stopServer() {
    server_->stop();
}

bool LiveOutputs::serving() const {
    return server_->running();
}

std::string LiveOutputs::startPublishing(const std::string& folder,
                                         web::FolderPublisher::Claim claim) {
    return folder_->start(folder, claim);
}

bool LiveOutputs::publishingRefusedForeignFiles() const {
    return folder_->refusedForeignFiles();
}

void LiveOutputs::stopPublishing() {
    folder_->stop();
}

bool LiveOutputs::publishing() const {
    return folder_->running();
}

void LiveOutputs::setPublishErrorSink(web::FolderPublisher::ErrorSink sink) {
    folder_->setErrorSink(std::move(sink));
}

void LiveOutputs::setPublishDelay(std::chrono::seconds delay) {
    folder_->setDelay(delay);
}

void LiveOutputs::setColors(const WebColors& colors) {
    folder_->setColors(colors);
    server_->setColors(colors);
}

void LiveOutputs::setContentSink(web::WebServer::ContentSink sink) {
    server_->setContentSink(std::move(sink));
}

void LiveOutputs::setStatFiles(PlayerStatFilesPtr files) {
    folder_->setStatFiles(files);
    server_->setStatFiles(std::move(files));
}

void LiveOutputs::publish(SnapshotPtr game) {
    folder_->publish(game);
    server_->publish(std::move(game));
}

}  // namespace kelvo
