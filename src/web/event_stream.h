#pragma once

#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "web/asio_names.h"
#include "web/connection_count.h"
#include "web/content.h"
#include "web/game_channel.h"
#include "web/hub.h"

namespace kelvo::web {

// One Server-Sent Events client: it holds at most the newest snapshot it has not taken yet.
// The whole game in each message, or the live page's small messages; the moments follow each
// snapshot. A delayed client takes each snapshot that much later. A wall client follows the
// wall instead of a game: one message for each changed game, the newest entry only.
enum class EventKind { kGame, kView, kWall };

class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    // channel: the game followed; null for the wall.
    EventStream(beast::tcp_stream&& stream, Hub& hub, GameChannel* channel,
                net::ip::address address, std::string lastEventId,
                EventKind kind = EventKind::kGame, std::chrono::seconds delay = {});
    void run();
    void push(ContentPtr content);
    // The wall's entries of these games changed; text: their events as they are now.
    void pushGames(const std::set<std::string, std::less<>>& ids,
                   const std::shared_ptr<const std::string>& text);
    void close();

private:
    // The game's content as the client should see it now.
    void takeCurrent();
    void take(ContentPtr content);
    void takeLater();
    void writeNext();
    void writeContent();
    void writeEvent(const ResourcePtr& document);
    void writeGames();
    void write(std::string_view text);
    void onWrite(beast::error_code ec);
    void watchForClose();
    void armHeartbeat();

    beast::tcp_stream stream_;
    Hub& hub_;
    GameChannel* channel_;
    std::string lastEventId_;
    EventKind kind_;
    std::chrono::seconds delay_;
    std::size_t waiting_ = 0;  // delayed snapshots not taken yet
    // The newest snapshot whose moments were sent; later moments go with the next snapshot.
    std::uint64_t momentsSentTo_ = 0;
    std::vector<net::const_buffer> buffers_;
    std::string header_;
    ContentPtr writing_;
    ContentPtr pending_;
    ContentPtr shown_;  // the newest content taken
    // The event of writing_ when it is made of a rendered document: its head and the document.
    std::string eventHead_;
    ResourcePtr document_;
    // The wall's games changed since they were last written, and the text being written.
    std::set<std::string, std::less<>> changedGames_;
    std::string gamesText_;
    std::shared_ptr<const std::string> sharedText_;
    bool busy_ = false;
    bool heartbeatDue_ = false;
    bool closed_ = false;
    net::steady_timer heartbeat_;
    ConnectionCount count_;
};

}  // namespace kelvo::web
