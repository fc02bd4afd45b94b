#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "web/content.h"

namespace kelvo::web {

// The server's workers: every document, compression and content is made here, never on the I/O
// thread, which only hands out what is made. Each result comes back on the I/O thread.
class RenderPool {
public:
    using Done = std::function<void(ResourcePtr)>;
    // Hears each document rendered (compressed: each compression), on a worker (for tests).
    using Hook = std::function<void(std::string_view route, bool compressed)>;

    RenderPool(boost::asio::io_context& io, Hook hook = {});
    ~RenderPool();
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;

    // On the I/O thread: calls done with the content's document, at once when it is rendered,
    // else once a worker rendered it. Clients asking for one document together wait for one render.
    // An older content's documents take one worker at most, so delayed clients never hold up
    // the others.
    void document(const ContentPtr& content, std::string_view route, bool gzip, Done done);
    // Runs work on a worker, then then(result) on the I/O thread.
    template <class Work, class Then>
    void run(Work work, Then then) {
        boost::asio::post(pool_, [this, work = std::move(work), then = std::move(then)]() mutable {
            auto result = work();
            boost::asio::post(io_, [then = std::move(then), result = std::move(result)]() mutable {
                then(std::move(result));
            });
        });
    }
    // Lets the workers finish what they were given; their results wait on the stopped I/O context.
    void join();
    boost::asio::thread_pool& workers() { return pool_; }

private:
    using Key = std::tuple<const Content*, std::string, bool>;
    void rendered(const Key& key, const ResourcePtr& resource);

    boost::asio::io_context& io_;
    Hook hook_;
    boost::asio::thread_pool pool_;
    boost::asio::strand<boost::asio::thread_pool::executor_type> olderLane_;
    // On the I/O thread: who waits for each document being rendered.
    std::map<Key, std::vector<Done>> waiting_;
};

// As many workers as cores, and at least two.
std::size_t renderThreads();

}  // namespace kelvo::web
