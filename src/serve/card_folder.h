#pragma once

#include <QThreadPool>
#include <functional>
#include <memory>
#include <string>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"
#include "pdf/card_cache.h"

namespace kelvo {

// kelvo-serve's --cards DIR: each moment's score card written into the folder as it happens, for
// staff to post from. Named as momentCards names them ("goal-2-78.png", "period-1.png",
// "final.png"), square (1080x1080), each file replaced whole. A folder that starts in the middle
// of a game gets the cards of every moment so far. The pictures are drawn and written on a
// thread of their own, in the order the moments came.
class CardFolder {
public:
    using Log = std::function<void(const std::string& line)>;
    CardFolder(std::string folder, std::shared_ptr<CardCache> cards, std::string logoFolder,
               Log log);
    ~CardFolder();
    CardFolder(const CardFolder&) = delete;
    CardFolder& operator=(const CardFolder&) = delete;

    // Makes the folder when it is missing; empty, or why it cannot be used.
    std::string start();
    void setColors(const WebColors& colors);
    // On the main thread, with each snapshot of the game.
    void offer(const SnapshotPtr& snapshot);
    // Waits for the cards given so far to be written.
    void finish();

private:
    std::string folder_;
    std::shared_ptr<CardCache> cards_;
    std::string logoFolder_;
    Log log_;
    WebColors colors_;
    SnapshotPtr last_;
    QThreadPool writer_;
};

}  // namespace kelvo
