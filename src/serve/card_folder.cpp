/*
 * Turns game snapshots into score-card PNG files in a folder. start creates the folder. offer runs
 * on the caller's thread: it compares each snapshot with the previous one to pick the due cards,
 * stamps them with the current colours and logo folder, and queues one job on a one-thread pool
 * that draws and writes them. finish, which the destructor also calls, waits until the queued jobs
 * are done.
 */
#include "serve/card_folder.h"

#include <QDir>

#include "files/file_system.h"
#include "game/moments.h"

namespace kelvo {

CardFolder::CardFolder(std::string folder, std::shared_ptr<CardCache> cards, std::string logoFolder,
                       Log log)
    : folder_(std::move(folder)),
      cards_(std::move(cards)),
      logoFolder_(std::move(logoFolder)),
      log_(std::move(log)) {
    // One writer keeps the moments in order.
    writer_.setMaxThreadCount(1);
}

CardFolder::~CardFolder() {
    finish();
}

std::string CardFolder::start() {
    if (!QDir().mkpath(QString::fromStdString(folder_)))
        return "cannot create the cards folder " + folder_;
    return {};
}

void CardFolder::setColors(const WebColors& colors) {
    colors_ = colors;
}

void CardFolder::offer(const SnapshotPtr& snapshot) {
    if (!snapshot) return;
    // Only the new moments' cards are due when the previous snapshot was of the same game. A first
    // snapshot, or one of another game, gets every card so far.
    const bool sameRun = last_ && sameGame(last_->model, snapshot->model);
    std::vector<MomentCard> due = sameRun ? momentCards(*snapshot) : cardsSoFar(*snapshot);
    last_ = snapshot;
    if (due.empty()) return;
    for (MomentCard& card : due) {
        card.request.colours = {colors_.visitorColor(), colors_.homeColor()};
        card.request.logoFolder = logoFolder_;
    }
    // The job captures the snapshot, the cards, the folder, the cache pointer and the log by
    // value, so it reads no member of this object while offer runs again.
    writer_.start([snapshot, due = std::move(due), folder = folder_, cards = cards_, log = log_] {
        for (const MomentCard& card : due) {
            const std::string png = cards->png(*snapshot, card.request);
            const std::string path = folder + "/" + card.fileName;
            // This reason is logged when the cache returned an empty png for the card.
            std::string reason = "the game has no such card";
            if (!png.empty() && writeOutputFile(path, png, &reason)) continue;
            if (log) log("cannot write the card " + path + ": " + reason);
        }
    });
}

void CardFolder::finish() {
    writer_.waitForDone();
}

}  // namespace kelvo
