#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

#include "web/content.h"
#include "web/server_limits.h"

namespace kelvo::web {

class EventStream;

// How many games of a wall keep a delay history at once, each for a while after a delayed client
// asked.
struct HistoryBudget {
    std::size_t games = 0;
    std::size_t maxGames = kHistoryGames;
};

// One followed game on the server's thread: its current content, the snapshots of the last
// kMaxDelay for delayed clients, and the event streams that follow it.
class GameChannel {
public:
    const ContentPtr& content() const { return content_; }
    // The content that was current delay ago (the oldest kept when the server is younger). An
    // older one is made without rendering: its documents are rendered as they are asked for.
    ContentPtr contentAt(std::chrono::seconds delay);
    // The content answers from now on; announce() sends it to the streams once its view is made.
    void setContent(ContentPtr content);
    // False when the content is no longer current, or is the same game as the one sent last.
    bool announce(const ContentPtr& content);
    // Makes the content of an older snapshot; cheap, as it renders nothing.
    using Maker = std::function<ContentPtr(const SnapshotPtr&, const MomentLogPtr&)>;
    void setMaker(Maker maker) { maker_ = std::move(maker); }
    // The history holds snapshots of about this many bytes at most; the oldest go first.
    void setHistoryBytes(std::size_t bytes) { historyBytes_ = bytes; }
    // One of many games keeps its history only for a while after delayed clients ask, and only
    // while few others do: hundreds of games rewritten every few seconds would otherwise hold
    // gigabytes of snapshots.
    void keepHistoryOnDemand(HistoryBudget& budget) {
        budget_ = &budget;
        keepingHistory_ = false;
    }
    ~GameChannel();
    void addStream(const std::shared_ptr<EventStream>& stream);
    // Whether the stream was one of this game's.
    bool removeStream(const EventStream* stream);
    std::size_t clearStreams();
    // Closes every stream that follows the game, as it is no longer followed.
    void closeStreams();

private:
    void askForHistory();
    void stopHistory();
    void trimHistory(std::chrono::steady_clock::time_point now);
    // Keeps a delayed content a little while for the next delayed client.
    void remember(const ContentPtr& content);

    ContentPtr content_;
    ContentPtr announced_;
    std::unordered_map<const EventStream*, std::weak_ptr<EventStream>> streams_;
    // The snapshots of the last kMaxDelay, oldest first, for delayed clients: snapshots are far
    // smaller than their rendered contents. A content made for one lives while it is used.
    struct Kept {
        std::chrono::steady_clock::time_point at;
        SnapshotPtr snapshot;
        MomentLogPtr moments;
        std::size_t bytes = 0;
        std::weak_ptr<const Content> content;
    };
    std::deque<Kept> history_;
    std::size_t keptBytes_ = 0;
    std::size_t historyBytes_ = kDelayHistoryBytes;
    std::deque<ContentPtr> rendered_;
    Maker maker_;
    bool keepingHistory_ = true;
    HistoryBudget* budget_ = nullptr;  // null: the one game keeps its history always
    std::chrono::steady_clock::time_point lastDelayedAt_;
};

}  // namespace kelvo::web
