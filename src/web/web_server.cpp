#include "web/web_server.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "web/server_limits.h"
#include "web/server_parts.h"

namespace kelvo::web {

struct WebServer::Impl {
    // Guards latest, colors, statFiles and io: publish() may come from any thread.
    std::mutex mutex;
    SnapshotPtr latest;
    MomentLogPtr moments;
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
        if (io) net::post(*io, [this] { setContent(render()); });
    }
    void setContent(const ContentPtr& content) {
        hub->setContent(content);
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

std::string bindFailure(const std::string& address, unsigned short port, beast::error_code ec) {
    const std::string where = address + ":" + std::to_string(port);
    if (ec == net::error::address_in_use) return "Port " + std::to_string(port) + " is in use";
    if (ec == net::error::access_denied) return "No permission to use " + where;
    return "Cannot serve on " + where + ": " + ec.message();
}

}  // namespace

WebServer::WebServer(WebColors colors, ServerLimits limits) : impl_(std::make_unique<Impl>()) {
    impl_->colors = std::move(colors);
    impl_->limits = limits;
}

WebServer::~WebServer() {
    stop();
}

StartResult WebServer::start(const std::string& address, unsigned short port) {
    stop();
    StartResult result;
    beast::error_code ec;
    const net::ip::address ip = net::ip::make_address(address, ec);
    if (ec) {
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
        result.reason = bindFailure(address, port, ec);
        return result;
    }
    raiseDescriptorLimit();
    result.ok = true;
    result.address = address;
    result.port = acceptor.local_endpoint().port();
    impl_->hub = std::make_unique<Hub>(*io, impl_->limits);
    impl_->hub->setRenderer(
        [impl = impl_.get()](const SnapshotPtr& snapshot, const MomentLogPtr& moments) {
            std::lock_guard lock(impl->mutex);
            return renderContent(snapshot, impl->colors, impl->statFiles, moments);
        });
    impl_->setContent(impl_->render());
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
