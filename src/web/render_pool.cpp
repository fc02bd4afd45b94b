/*
 * Renders documents on a thread pool and hands each result back on the I/O context. Concurrent
 * requests for one document share one render: waiting_ gathers their callbacks under (content,
 * route, gzip), and only the I/O thread touches it. An older content's renders run one at a time
 * through olderLane_.
 */
#include "web/render_pool.h"

#include <algorithm>
#include <thread>

namespace kelvo::web {

namespace net = boost::asio;

std::size_t renderThreads() {
    // hardware_concurrency() may return 0, and then two workers are still made.
    return std::max<std::size_t>(2, std::thread::hardware_concurrency());
}

RenderPool::RenderPool(net::io_context& io, Hook hook)
    : io_(io),
      hook_(std::move(hook)),
      pool_(renderThreads()),
      olderLane_(net::make_strand(pool_.get_executor())) {}

RenderPool::~RenderPool() {
    join();
}

void RenderPool::join() {
    pool_.join();
}

void RenderPool::document(const ContentPtr& content, std::string_view route, bool gzip, Done done) {
    // When the document is already made, done runs at once on the calling thread.
    if (ResourcePtr resource = content->ready(route, gzip)) {
        done(std::move(resource));
        return;
    }
    Key key{content.get(), std::string(route), gzip};
    auto [waiting, first] = waiting_.try_emplace(key);
    waiting->second.push_back(std::move(done));
    // Only the first waiter posts a render; later ones join its list.
    if (!first) return;
    // The job holds the content, so no other content takes its address while it waits.
    auto render = [this, content, key = std::move(key)] {
        const Content::Rendered made = content->document(std::get<1>(key), std::get<2>(key));
        if (hook_ && made.rendered) hook_(std::get<1>(key), false);
        if (hook_ && made.compressed) hook_(std::get<1>(key), true);
        // rendered runs on io_, so waiting_ is only touched on the I/O thread; content stays
        // captured until it runs.
        net::post(io_, [this, content, key, resource = made.resource] { rendered(key, resource); });
    };
    if (content->older)
        net::post(olderLane_, std::move(render));
    else
        net::post(pool_, std::move(render));
}

void RenderPool::rendered(const Key& key, const ResourcePtr& resource) {
    const auto found = waiting_.find(key);
    if (found == waiting_.end()) return;
    // The waiters are moved out and the entry erased before any done runs, so a done that asks for
    // the same document starts a new entry.
    std::vector<Done> waiting = std::move(found->second);
    waiting_.erase(found);
    for (Done& done : waiting) done(resource);
}

}  // namespace kelvo::web
