#include "serve/serve_program.h"

#include "live/lookup_file.h"

namespace kelvo {

ServeProgram::ServeProgram(ServeOptions options, ServeLog& log)
    // No work copy: the game is read where it is, as kelvo-text reads it.
    : options_(std::move(options)),
      log_(log),
      source_(std::string(), fetcher_),
      server_(options_.colors),
      publisher_(options_.colors) {}

std::string ServeProgram::start() {
    std::string error;
    const std::string location = gameLocation(error);
    if (!error.empty()) return error;
    readStatFiles();
    startPushing();
    const web::StartResult started =
        server_.start(options_.listen.address, static_cast<unsigned short>(options_.listen.port));
    if (!started) return started.reason;
    port_ = started.port;
    if (!options_.publishFolder.empty()) {
        if (std::string why = publisher_.start(options_.publishFolder); !why.empty()) {
            server_.stop();
            return "cannot publish to " + options_.publishFolder + ": " + why;
        }
        publisher_.setErrorSink([this](const std::string& text) { log_.line(text); });
    }
    log_.line("serving http://" +
              (started.address.find(':') != std::string::npos ? "[" + started.address + "]"
                                                              : started.address) +
              ":" + std::to_string(port_) + "/");
    if (publisher_.running()) log_.line("publishing to " + options_.publishFolder);
    if (pusher_) log_.line("pushing to " + options_.push->text);
    connectSource();
    source_.open(location);
    source_.startMonitoring();
    return {};
}

void ServeProgram::stop() {
    source_.timer().stop();
    server_.stop();
    publisher_.stop();
    if (pusher_) pusher_->stop();
}

// Each content the event stream sends goes to the fan-out server too, from a thread of its own.
void ServeProgram::startPushing() {
    if (!options_.push) return;
    pusher_ = std::make_unique<web::EventPusher>(
        *options_.push, [this](const std::string& text) { log_.line(text); });
    pusher_->start();
    server_.setContentSink(
        [pusher = pusher_.get()](const web::ContentPtr& content) { pusher->offer(content); });
}

// "@" and a lookup file name the game in the lookup file's first line.
std::string ServeProgram::gameLocation(std::string& error) const {
    if (!options_.game.starts_with('@')) return options_.game;
    const std::string lookupName = options_.game.substr(1);
    const LookupResult lookup = resolveLookupFile(lookupName);
    error = lookupProblem(lookup, lookupName);
    return lookup.gameFile;
}

// The player documents add the season and career figures to the game's.
void ServeProgram::readStatFiles() {
    std::vector<std::string> unread;
    const PlayerStatFilesPtr files =
        readPlayerStatFiles({options_.seasonFile, options_.careerFile}, &unread);
    server_.setStatFiles(files);
    publisher_.setStatFiles(files);
    for (const std::string& path : unread) log_.line("Unable to locate season file " + path);
}

void ServeProgram::connectSource() {
    source_.setMessageSink([this](const QString& text) { log_.line(text.toStdString()); });
    QObject::connect(&source_, &GameSource::gameChanged, [this](const SnapshotPtr& game) {
        server_.publish(game);
        if (publisher_.running()) publisher_.publish(game);
        const std::string& from = source_.gameUrl().empty() ? game->sourcePath : source_.gameUrl();
        log_.line("game " + from + " loaded (snapshot " + std::to_string(game->sequence) + ")");
    });
    QObject::connect(&source_, &GameSource::loadFailed, [this](const QString& why) {
        log_.line("could not load " + why.toStdString());
    });
}

}  // namespace kelvo
