#include "web/web_server.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "feeds/game_list.h"
#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

struct WebServer::Impl {
    // Guards latest, games, colors, statFiles and io: publish() may come from any thread.
    std::mutex mutex;
    SnapshotPtr latest;
    MomentLogPtr moments;
    // With a wall: every game followed, in the order they came.
    struct FollowedGame {
        SnapshotPtr latest;
        MomentLogPtr moments;
        bool gone = false;
    };
    bool wall = false;
    std::map<std::string, FollowedGame, std::less<>> games;
    std::vector<std::string> order;
    std::set<std::string, std::less<>> rendersDue;  // posted, not rendered yet
    // A stop skips the renders still waiting: thousands of games may be.
    bool stopping = false;
    WebColors colors;
    PlayerStatFilesPtr statFiles;
    ContentSink sink;
    ServerLimits limits;

    std::unique_ptr<net::io_context> io;
    std::unique_ptr<Hub> hub;
    std::shared_ptr<Listener> listener;
    std::thread thread;

    ContentPtr render() {
        std::lock_guard lock(mutex);
        return renderContent(latest, colors, statFiles, moments);
    }
    // Renders the newest snapshot on the server's thread and pushes it to every stream.
    void refresh() {
        std::lock_guard lock(mutex);
        if (!io) return;
        if (!wall) {
            net::post(*io, [this] { setContent(render()); });
            return;
        }
        for (const std::string& id : order) postGame(id);
    }
    ContentPtr renderWith(const SnapshotPtr& snapshot, const MomentLogPtr& log) {
        std::lock_guard lock(mutex);
        return renderContent(snapshot, colors, statFiles, log);
    }
    // The game's content and its wall entry, on the server's thread.
    void renderGame(const std::string& id) {
        FollowedGame game;
        WebColors shownColors;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            rendersDue.erase(id);
            // Forgotten since this was posted.
            const auto found = games.find(id);
            if (found == games.end()) return;
            game = found->second;
            shownColors = colors;
        }
        GameChannel* channel = hub->game(id);
        if (!channel) {
            channel = &hub->addGame(id);
            channel->setRenderer([this](const SnapshotPtr& snapshot, const MomentLogPtr& log) {
                return renderWith(snapshot, log);
            });
        }
        channel->setContent(renderWith(game.latest, game.moments));
        const Moment* last = game.moments && !game.moments->moments.empty()
                                 ? &game.moments->moments.back()
                                 : nullptr;
        if (hub->wall().setEntry(
                id, gameListEntryJson({id, game.latest, last, game.gone}, shownColors)))
            hub->wallEntryChanged(id);
    }
    // Under the mutex. A game already waiting for its render waits once: it is rendered as it
    // is when its turn comes.
    void postGame(const std::string& id) {
        if (io && rendersDue.insert(id).second) net::post(*io, [this, id] { renderGame(id); });
    }
    void setContent(const ContentPtr& content) {
        hub->single().setContent(content);
        ContentSink hear;
        {
            std::lock_guard lock(mutex);
            hear = sink;
        }
        if (hear) hear(content);
    }
};

namespace {

// Room for every allowed connection and the refused ones in flight, within the hard limit.
// Windows has no such limit on sockets.
void raiseDescriptorLimit() {
#ifndef _WIN32
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, 4 * kMaxConnections + 64);
    if (limit.rlim_cur >= wanted) return;
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
#endif
}

std::string where(const std::string& address, unsigned short port) {
    return address + ":" + std::to_string(port);
}

void bindFailure(StartResult& result, const std::string& address, unsigned short port,
                 beast::error_code ec) {
    using Status = StartResult::Status;
    if (ec == net::error::address_in_use) {
        result.status = Status::kPortInUse;
        result.reason = "Port " + std::to_string(port) + " is in use";
    } else if (ec == net::error::access_denied) {
        result.status = Status::kNoPermission;
        result.reason = "No permission to use " + where(address, port);
    } else {
        result.status = Status::kNotBound;
        result.reason = "Cannot serve on " + where(address, port) + ": " + ec.message();
    }
}

}  // namespace

std::string StartResult::description() const {
    return status == Status::kListening ? "listening on " + where(address, port) : reason;
}

WebServer::WebServer(WebColors colors, ServerLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->colors = std::move(colors);
    impl_->limits = limits;
}

WebServer::~WebServer() {
    stop();
}

StartResult WebServer::start(const std::string& address, unsigned short port) {
    stop();
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = false;
        impl_->rendersDue.clear();
    }
    StartResult result;
    beast::error_code ec;
    const net::ip::address ip = net::ip::make_address(address, ec);
    if (ec) {
        result.status = StartResult::Status::kBadAddress;
        result.reason = "Not an address to serve on: " + address;
        return result;
    }
    auto io = std::make_unique<net::io_context>(1);
    tcp::acceptor acceptor(*io);
    const tcp::endpoint endpoint(ip, port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        bindFailure(result, address, port, ec);
        return result;
    }
    raiseDescriptorLimit();
    result.status = StartResult::Status::kListening;
    result.address = address;
    result.port = acceptor.local_endpoint().port();
    impl_->hub = std::make_unique<Hub>(*io, impl_->limits);
    impl_->hub->single().setRenderer(
        [impl = impl_.get()](const SnapshotPtr& snapshot, const MomentLogPtr& moments) {
            return impl->renderWith(snapshot, moments);
        });
    if (impl_->wall) {
        impl_->hub->enableWall();
        impl_->hub->wall().setPage(renderWallPage());
        std::vector<std::string> order;
        {
            std::lock_guard lock(impl_->mutex);
            order = impl_->order;
        }
        for (const std::string& id : order) impl_->renderGame(id);
    } else {
        impl_->setContent(impl_->render());
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->io = std::move(io);
    }
    impl_->listener = std::make_shared<Listener>(*impl_->hub, std::move(acceptor));
    impl_->listener->run();
    impl_->thread = std::thread([io = impl_->io.get()] { io->run(); });
    return result;
}

void WebServer::stop() {
    if (!impl_->io) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    net::post(*impl_->io, [this] {
        impl_->listener->close();
        impl_->hub->closeAll();
        impl_->io->stop();
    });
    impl_->thread.join();
    impl_->listener.reset();
    std::unique_ptr<net::io_context> io;
    {
        std::lock_guard lock(impl_->mutex);
        io = std::move(impl_->io);
    }
    io.reset();  // destroys what was left waiting, with the sessions it held
    impl_->hub.reset();
}

bool WebServer::running() const {
    return impl_->io != nullptr;
}

void WebServer::publish(SnapshotPtr snapshot) {
    {
        std::lock_guard lock(impl_->mutex);
        if (snapshot && snapshot != impl_->latest)
            impl_->moments = appendMoments(impl_->moments, impl_->latest.get(), *snapshot);
        impl_->latest = std::move(snapshot);
    }
    impl_->refresh();
}

void WebServer::enableWall() {
    std::lock_guard lock(impl_->mutex);
    impl_->wall = true;
}

void WebServer::publishGame(const std::string& id, SnapshotPtr snapshot) {
    std::lock_guard lock(impl_->mutex);
    auto [found, added] = impl_->games.try_emplace(id);
    if (added) impl_->order.push_back(id);
    Impl::FollowedGame& game = found->second;
    if (snapshot && snapshot != game.latest)
        game.moments = appendMoments(game.moments, game.latest.get(), *snapshot);
    if (snapshot) game.latest = std::move(snapshot);
    impl_->postGame(id);
}

void WebServer::setGameGone(const std::string& id, bool gone) {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->games.find(id);
    if (found == impl_->games.end() || found->second.gone == gone) return;
    found->second.gone = gone;
    impl_->postGame(id);
}

void WebServer::forgetGame(const std::string& id) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->games.erase(id) == 0) return;
    std::erase(impl_->order, id);
    if (impl_->io) net::post(*impl_->io, [this, id] { impl_->hub->removeGame(id); });
}

void WebServer::setContentSink(ContentSink sink) {
    std::lock_guard lock(impl_->mutex);
    impl_->sink = std::move(sink);
}

void WebServer::setColors(WebColors colors) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->colors = std::move(colors);
    }
    impl_->refresh();
}

void WebServer::setStatFiles(PlayerStatFilesPtr files) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->statFiles = std::move(files);
    }
    impl_->refresh();
}

std::size_t WebServer::connectionCount() const {
    return impl_->hub ? impl_->hub->connections().load() : 0;
}

std::size_t WebServer::streamCount() const {
    return impl_->hub ? impl_->hub->streamCount().load() : 0;
}

}  // namespace kelvo::web
