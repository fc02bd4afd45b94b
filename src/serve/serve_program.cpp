/*
 * Runs kelvo-serve. The constructor wires the card renderer, and start then takes one of two
 * paths. With one game, start resolves its location, prepares a fetch folder for an http game,
 * reads the stat files and starts pushing, alerts and the cards folder. It then starts the server
 * and publishing, and last connects the game source's signals and opens the game. With several
 * games, start prepares fetching, turns on the wall and hands the games to ManyGames once the
 * server runs. Each start step returns an empty string or a one-line reason, the first reason ends
 * start, and stop tears the pieces down.
 */
#include "serve/serve_program.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "files/location.h"
#include "game/text_utils.h"
#include "live/lookup_file.h"
#include "pdf/card_png.h"
#include "pdf/game_pdf.h"

namespace kelvo {

// Members are initialised in declaration order: options_ before outputs_, which reads its colours
// and limits, and fetcher_ before source_, which is handed it.
ServeProgram::ServeProgram(ServeOptions options, ServeLog& log)
    // No work copy: the game is read where it is, as kelvo-text reads it.
    : options_(std::move(options)),
      log_(log),
      failures_(log),
      source_(std::string(), fetcher_),
      outputs_(options_.colors, options_.limits) {
    // The renderer is in place before any server or publishing can ask for a card.
    startCards();
}

// The server's and the published cards are drawn with the PDF's renderer, handed to the web
// layer as a function: the web layer draws no pictures of its own.
void ServeProgram::startCards() {
    // Without score cards, cards_ stays null, and start checks that null when --cards is given.
    if (!scoreCardsAvailable()) return;
    cards_ = std::make_shared<CardCache>();
    // The lambda holds its own shared pointer to the cache and a copy of the logo folder, so the
    // renderer does not point into this object; every request's logo folder is overwritten.
    outputs_.setCardRenderer(std::make_shared<const web::CardRenderer>(
        [cards = cards_, logos = options_.logoFolder](const GameSnapshot& game,
                                                      CardRequest request) {
            request.logoFolder = logos;
            return cards->png(game, request);
        }));
}

std::string ServeProgram::start() {
    if (options_.followsSeveralGames()) return startManyGames();
    // The named game is resolved to a game file, and a failed lookup's description becomes the
    // one-line reason.
    const LookupResult game = gameLocation(options_.game);
    if (!game) return game.description();
    const std::string& location = game.gameFile;
    // The fetch folder must exist before source_.open, so that a fetched game is written there.
    if (std::string why = prepareFetchFolder(location); !why.empty()) return why;
    readStatFiles();
    // The content sink is set before the server starts, so no event goes unpushed.
    startPushing();
    // Alerts start before the outputs, so the server has its subscription handlers from its first
    // request.
    if (std::string why = startAlerts(); !why.empty()) return why;
    if (!options_.cardsFolder.empty()) {
        if (!cards_) return std::string("--cards is not available: ") + kNoPdfReason;
        cardFolder_ =
            std::make_unique<CardFolder>(options_.cardsFolder, cards_, options_.logoFolder,
                                         [this](const std::string& text) { log_.line(text); });
        cardFolder_->setColors(options_.colors);
        if (std::string why = cardFolder_->start(); !why.empty()) return why;
    }
    // The server starts only after every sink and handler is set.
    if (std::string why = startOutputs(); !why.empty()) return why;
    // Connecting before open lets the first load reach the handlers.
    connectSource();
    source_.open(location);
    source_.startMonitoring();
    return {};
}

// The server, then the publishing; the log says where each runs.
std::string ServeProgram::startOutputs() {
    const web::StartResult started = outputs_.startServer(
        options_.listen.address, static_cast<unsigned short>(options_.listen.port));
    if (!started) return started.description();
    // The port actually bound, which differs from the requested one when port 0 was asked for.
    port_ = started.port;
    if (std::string why = startPublishing(); !why.empty()) {
        // The server is stopped, so a failed start leaves nothing listening.
        outputs_.stopServer();
        return why;
    }
    log_.line("serving http://" +
              (started.address.find(':') != std::string::npos ? "[" + started.address + "]"
                                                              : started.address) +
              ":" + std::to_string(port_) + "/");
    if (outputs_.publishing()) log_.line("publishing to " + options_.publishFolder);
    if (pusher_) log_.line("pushing to " + options_.push->text);
    return {};
}

// Several games: a wall of them at "/", each game under "/g/<id>/".
std::string ServeProgram::startManyGames() {
    // Only the first http game prepares the folder; its path is then handed to ManyGames for every
    // game.
    const auto fetched = std::find_if(options_.games.begin(), options_.games.end(),
                                      [](const std::string& game) { return isHttpAddress(game); });
    if (fetched != options_.games.end()) {
        if (std::string why = prepareFetchFolder(*fetched); !why.empty()) return why;
    }
    // The wall is switched on before the server starts.
    outputs_.enableWall();
    if (std::string why = startAlerts(); !why.empty()) return why;
    if (std::string why = startOutputs(); !why.empty()) return why;
    // ManyGames is made only once the server runs, and its games are shown through outputs_.
    manyGames_ = std::make_unique<ManyGames>(outputs_, log_, options_.maxGames);
    // An empty path when no game is fetched.
    const std::string fetchFolder = fetchFolder_ ? fetchFolder_->path().toStdString() : "";
    if (std::string why = manyGames_->start(options_.games, options_.gamesFolder, fetchFolder);
        !why.empty()) {
        // stop undoes the server, the alerts and the fetch folder already started.
        stop();
        return why;
    }
    return {};
}

void ServeProgram::stop() {
    // Stopping the timer first means no reload arrives during teardown; each optional piece is
    // checked, so stop may follow a start that failed part-way.
    source_.timer().stop();
    if (manyGames_) manyGames_->stop();
    outputs_.stopServer();
    outputs_.stopPublishing();
    if (pusher_) pusher_->stop();
    if (alerts_) alerts_->stop();
    if (cardFolder_) cardFolder_->finish();
    // Resetting the QTemporaryDir removes the fetch folder and its files.
    fetchFolder_.reset();
}

std::string ServeProgram::startPublishing() {
    // No publish folder means no publishing, which is not an error.
    if (options_.publishFolder.empty()) return {};
    using Claim = web::FolderPublisher::Claim;
    const Claim claim = options_.publishOver ? Claim::kAnyFolder : Claim::kEmptyOrOwnFolder;
    if (const web::PublishStart started = outputs_.startPublishing(options_.publishFolder, claim);
        !started) {
        const bool foreign = started.status == web::PublishStart::Status::kForeignFiles;
        // The hint is given only when the folder holds files of someone else's.
        const char* hint = foreign ? "; --publish-over replaces them" : "";
        return "cannot publish to " + options_.publishFolder + ": " + started.description() + hint;
    }
    // The error sink and the delay are set only once publishing has started.
    outputs_.setPublishErrorSink([this](const std::string& text) { log_.line(text); });
    outputs_.setPublishDelay(std::chrono::seconds(options_.publishDelay));
    return {};
}

// A fetched game, its header and its body go to a folder of this run's own, so no file of
// someone else's is ever written over; the folder goes when the program stops.
std::string ServeProgram::prepareFetchFolder(const std::string& location) {
    // A local game needs no folder, and fetchFolder_ stays null.
    if (!isHttpAddress(location)) return {};
    const QString base = options_.fetchFolder.empty()
                             ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             : QString::fromStdString(options_.fetchFolder);
    // The standard cache location can be empty on some systems, so emptiness counts as a failure
    // too.
    if (base.isEmpty() || !QDir().mkpath(base))
        return "cannot create the folder for fetched games " + base.toStdString();
    // QTemporaryDir replaces the XXXXXX with characters of its own, which gives each run a
    // separate folder.
    fetchFolder_ = std::make_unique<QTemporaryDir>(base + "/fetch-XXXXXX");
    if (!fetchFolder_->isValid())
        return "cannot create a folder for the fetched game in " + base.toStdString();
    // The fetcher and the source are pointed at the same folder.
    fetcher_.setFolder(fetchFolder_->path());
    source_.setFetchFolder(fetchFolder_->path().toStdString());
    return {};
}

// Each content the event stream sends goes to the fan-out server too, from a thread of its own.
void ServeProgram::startPushing() {
    // Without --push, no pusher or content sink is made.
    if (!options_.push) return;
    pusher_ = std::make_unique<web::EventPusher>(
        *options_.push, [this](const std::string& text) { log_.line(text); });
    pusher_->start();
    outputs_.setContentSink(
        [pusher = pusher_.get()](const web::ContentPtr& content) { pusher->offer(content); });
}

namespace {

push::PushRequest::Method methodOf(const std::string& name) {
    using Method = push::PushRequest::Method;
    if (name == "GET") return Method::kGet;
    if (name == "POST") return Method::kPost;
    if (name == "DELETE") return Method::kDelete;
    // Any other method reaches the alerts as kOther, and PushAlerts decides the answer.
    return Method::kOther;
}

}  // namespace

// Goal alerts: the subscriptions and the VAPID key in the state folder, which only its owner may
// enter (a service manager may have made it readable by all).
std::string ServeProgram::startAlerts() {
    // No VAPID subject means alerts are off, which is not an error.
    if (options_.vapidSubject.empty()) return {};
    const QString folder =
        options_.stateFolder.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kelvo-serve"
            : QString::fromStdString(options_.stateFolder);
    // Owner-only permissions are set even on a folder that already existed.
    if (folder.isEmpty() || !QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return "cannot create the state folder " + folder.toStdString();
    push::AlertSettings settings;
    settings.stateDir = folder.toStdString();
    settings.subject = options_.vapidSubject;
    settings.maxPerGame = options_.alertsPerGame;
    settings.maxTotal = options_.alertsMax;
    settings.connectionsPerService = options_.pushConnections;
    // A minute's requests at once, then one more each 60/N seconds.
    constexpr long kMinute = 60'000;
    settings.burst = static_cast<double>(options_.alertsPerMinute);
    settings.refill =
        std::chrono::milliseconds(kMinute / static_cast<long>(options_.alertsPerMinute) + 1);
    settings.allowLoopback = options_.pushAllowLoopback;
    settings.caFile = options_.pushCaFile;
    std::string error;
    alerts_ = push::PushAlerts::start(
        settings, [this](const std::string& text) { log_.line(text); }, error);
    // On failure, start leaves alerts_ null, and error holds the reason.
    if (!alerts_) return error;
    // The raw pointer stays valid because alerts_ is declared before outputs_ and outlives the
    // server that calls it.
    push::PushAlerts* alerts = alerts_.get();
    outputs_.setAlerts(
        [alerts](const web::WebServer::PushCall& call) {
            // The server's call is copied field by field into a push request, with the method
            // mapped from its name.
            const push::PushReply reply = alerts->answer(
                {methodOf(call.method), call.route, call.game, call.body, call.client, call.page});
            return web::WebServer::PushAnswer{reply.status, reply.json};
        },
        [alerts](const std::string& id, const SnapshotPtr& game) { alerts->offer(id, game); });
    log_.line("goal alerts on, kept in " + settings.stateDir);
    return {};
}

// The player documents add the season and career figures to the game's.
void ServeProgram::readStatFiles() {
    std::vector<std::string> unread;
    outputs_.setStatFiles(readPlayerStatFiles({options_.seasonFile, options_.careerFile}, &unread));
    // Files that cannot be read are logged and skipped; the server still starts.
    for (const std::string& path : unread) log_.line("Unable to locate season file " + path);
}

void ServeProgram::connectSource() {
    QObject::connect(&source_, &GameSource::message,
                     [this](const QString& text) { log_.line(text.toStdString()); });
    QObject::connect(&source_, &GameSource::gameChanged, [this](const SnapshotPtr& game) {
        // Each new snapshot goes to the outputs first, then to the cards folder, and is then
        // logged.
        outputs_.publish(game);
        if (cardFolder_) cardFolder_->offer(game);
        // A fetched game is named by its URL, and a local one by the snapshot's path.
        const std::string& from = source_.gameUrl().empty() ? game->sourcePath : source_.gameUrl();
        failures_.loaded("game " + from + " loads again");
        log_.line("game " + from + " loaded (snapshot " + std::to_string(game->sequence) + ")");
    });
    QObject::connect(&source_, &GameSource::gameHeldBack, [this](const QString& sourcePath) {
        const std::string from =
            source_.gameUrl().empty() ? sourcePath.toStdString() : source_.gameUrl();
        // A held-back game still counts as a load for the failure log, but nothing is published.
        failures_.loaded("game " + from + " loads again");
    });
    QObject::connect(&source_, &GameSource::loadFailed, [this](const QString& why) {
        // The last load's status is passed along with the message.
        failures_.failed(static_cast<int>(source_.lastLoad().status),
                         "could not load " + why.toStdString());
    });
}

}  // namespace kelvo
