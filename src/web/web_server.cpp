#include "web/web_server.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <thread>

#include "feeds/game_list.h"
#include "web/event_stream.h"
#include "web/hub.h"
#include "web/listener.h"
#include "web/server_limits.h"

namespace kelvo::web {

struct WebServer::Impl {
    // Guards everything below but the hub: publish() may come from any thread, and the workers
    // read the games they prepare.
    std::mutex mutex;
    // A game's next content is prepared on a worker, one at a time and in order for each game;
    // snapshots that come meanwhile make one more, of the newest.
    using Strand = net::strand<net::thread_pool::executor_type>;
    struct Preparing {
        std::optional<Strand> strand;
        ContentPtr newest;  // the content a worker makes the view of
    };
    SnapshotPtr latest;
    MomentLogPtr moments;
    std::shared_ptr<Preparing> single = std::make_shared<Preparing>();
    // With a wall: every game followed, in the order they came.
    struct FollowedGame {
        SnapshotPtr latest;
        MomentLogPtr moments;
        bool gone = false;
        std::string entry;  // on the wall
        std::shared_ptr<Preparing> preparing = std::make_shared<Preparing>();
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
    RenderHook renderHook;
    PushHandler pushHandler;
    // The game page's files that do not name the game, shared by all its contents, with the
    // card renderer they hand on.
    ContentPtr assets = renderAssets();

    std::unique_ptr<net::io_context> io;
    std::unique_ptr<Hub> hub;
    std::shared_ptr<Listener> listener;
    std::thread thread;

    ContentPtr render() {
        std::lock_guard lock(mutex);
        return renderContent(latest, colors, statFiles, moments, assets);
    }
    // Shows the newest snapshot at once (its documents come on request), then makes its view on
    // a worker and pushes it to every stream. With the lock held.
    void refresh() {
        if (!io) return;
        if (!wall) {
            net::post(*io, [this] { showSingle(); });
            return;
        }
        for (const std::string& id : order) {
            makeEntry(id, games.find(id)->second);
            postGame(id);
        }
    }
    // On the server's thread, after the content became current: a worker makes its view, then
    // announced runs on the server's thread unless a newer content came meanwhile. The worker
    // holds preparing, as the game may be forgotten meanwhile.
    void prepare(const std::shared_ptr<Preparing>& preparing, const ContentPtr& content,
                 std::function<void()> announced) {
        if (!preparing->strand) preparing->strand.emplace(net::make_strand(hub->pool().workers()));
        net::post(*preparing->strand, [this, preparing, content, announced = std::move(announced)] {
            {
                std::lock_guard lock(mutex);
                if (preparing->newest != content || !io) return;
            }
            content->document(kViewRoute);
            std::lock_guard lock(mutex);
            if (io) net::post(*io, announced);
        });
    }
    void showSingle() {
        ContentPtr content;
        {
            std::lock_guard lock(mutex);
            content = deferredContent(latest, colors, statFiles, moments, assets);
            single->newest = content;
        }
        hub->single().setContent(content);
        prepare(single, content, [this, content] { announce(content); });
    }
    // The content of an older snapshot for delayed clients; its documents come on request.
    ContentPtr deferred(const SnapshotPtr& snapshot, const MomentLogPtr& log) {
        std::lock_guard lock(mutex);
        return deferredContent(snapshot, colors, statFiles, log, assets, true);
    }
    // The game's wall entry, made by the thread that publishes. With the lock held.
    void makeEntry(const std::string& id, FollowedGame& game) {
        const Moment* last = game.moments && !game.moments->moments.empty()
                                 ? &game.moments->moments.back()
                                 : nullptr;
        game.entry = gameListEntryJson({id, game.latest, last, game.gone}, colors);
    }
    GameChannel& channelOf(const std::string& id) {
        GameChannel* channel = hub->game(id);
        if (!channel) {
            channel = &hub->addGame(id);
            channel->setMaker([this](const SnapshotPtr& snapshot, const MomentLogPtr& log) {
                return deferred(snapshot, log);
            });
        }
        return *channel;
    }
    // The game's content at once, then its view and wall entry from a worker; on the server's
    // thread.
    void showGame(const std::string& id) {
        ContentPtr content;
        std::shared_ptr<Preparing> preparing;
        std::string entry;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            rendersDue.erase(id);
            // Forgotten since this was posted.
            const auto found = games.find(id);
            if (found == games.end()) return;
            FollowedGame& game = found->second;
            content = deferredContent(game.latest, colors, statFiles, game.moments, assets);
            game.preparing->newest = content;
            preparing = game.preparing;
            entry = game.entry;
        }
        GameChannel& channel = channelOf(id);
        channel.setContent(content);
        if (hub->wall().setEntry(id, std::move(entry))) hub->wallEntryChanged(id);
        // The game may have left the wall by the time its view is made.
        prepare(preparing, content, [this, id, content] {
            if (GameChannel* shown = hub->game(id)) shown->announce(content);
        });
    }
    // Before the server's thread runs: everything made here.
    void showGameNow(const std::string& id) {
        ContentPtr content;
        std::string entry;
        {
            std::lock_guard lock(mutex);
            const FollowedGame& game = games.find(id)->second;
            content = renderContent(game.latest, colors, statFiles, game.moments, assets);
            entry = game.entry;
        }
        GameChannel& channel = channelOf(id);
        channel.setContent(content);
        channel.announce(content);
        hub->wall().setEntry(id, std::move(entry));
    }
    // With the lock held. A game already waiting for its turn waits once: it is shown as it is
    // when its turn comes.
    void postGame(const std::string& id) {
        if (io && rendersDue.insert(id).second) net::post(*io, [this, id] { showGame(id); });
    }
    void setContent(const ContentPtr& content) {
        hub->single().setContent(content);
        announce(content);
    }
    void announce(const ContentPtr& content) {
        if (!hub->single().announce(content)) return;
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
    impl_->hub = std::make_unique<Hub>(*io, impl_->limits, impl_->renderHook);
    impl_->hub->setPushHandler(impl_->pushHandler);
    impl_->hub->single().setMaker(
        [impl = impl_.get()](const SnapshotPtr& snapshot, const MomentLogPtr& moments) {
            return impl->deferred(snapshot, moments);
        });
    if (impl_->wall) {
        impl_->hub->enableWall();
        impl_->hub->wall().setPage(renderWallPage());
        std::vector<std::string> order;
        {
            std::lock_guard lock(impl_->mutex);
            order = impl_->order;
        }
        for (const std::string& id : order) impl_->showGameNow(id);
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
        impl_->single = std::make_shared<Impl::Preparing>();
        for (auto& [id, game] : impl_->games) game.preparing = std::make_shared<Impl::Preparing>();
    }
    // The workers finish first: what they made waits, never run, on the stopped I/O context.
    impl_->hub->releaseIo();
    io.reset();  // destroys what was left waiting, with the sessions it held
    impl_->hub.reset();
}

bool WebServer::running() const {
    return impl_->io != nullptr;
}

void WebServer::publish(SnapshotPtr snapshot) {
    std::lock_guard lock(impl_->mutex);
    if (snapshot && snapshot != impl_->latest)
        impl_->moments = appendMoments(impl_->moments, impl_->latest.get(), *snapshot);
    impl_->latest = std::move(snapshot);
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
    impl_->makeEntry(id, game);
    impl_->postGame(id);
}

void WebServer::setGameGone(const std::string& id, bool gone) {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->games.find(id);
    if (found == impl_->games.end() || found->second.gone == gone) return;
    found->second.gone = gone;
    impl_->makeEntry(id, found->second);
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
    std::lock_guard lock(impl_->mutex);
    impl_->colors = std::move(colors);
    impl_->refresh();
}

void WebServer::setStatFiles(PlayerStatFilesPtr files) {
    std::lock_guard lock(impl_->mutex);
    impl_->statFiles = std::move(files);
    impl_->refresh();
}

void WebServer::setCardRenderer(CardRendererPtr cards) {
    std::lock_guard lock(impl_->mutex);
    impl_->assets = renderAssets(std::move(cards));
}

void WebServer::setRenderHook(RenderHook hook) {
    std::lock_guard lock(impl_->mutex);
    impl_->renderHook = std::move(hook);
}

void WebServer::setPushHandler(PushHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->pushHandler = std::move(handler);
}

std::size_t WebServer::connectionCount() const {
    return impl_->hub ? impl_->hub->connections().load() : 0;
}

std::size_t WebServer::streamCount() const {
    return impl_->hub ? impl_->hub->streamCount().load() : 0;
}

}  // namespace kelvo::web
