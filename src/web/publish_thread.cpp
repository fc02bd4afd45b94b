/*
 * Runs one worker thread that repeatedly picks the publisher with the earliest due time and calls
 * its writeDue with the mutex released. A time returned by writeDue is scheduled again. remove
 * waits on written_ until that publisher is no longer being written, and stop ends the loop and
 * joins the thread.
 */
#include "web/publish_thread.h"

#include <algorithm>

#include "web/folder_publisher.h"

namespace kelvo::web {

PublishThread::PublishThread() : thread_([this] { run(); }) {}

PublishThread::~PublishThread() {
    stop();
}

void PublishThread::schedule(FolderPublisher* publisher, Clock::time_point due) {
    {
        std::lock_guard lock(mutex_);
        const auto [found, added] = due_.try_emplace(publisher, due);
        // Of two due times for one publisher, the earlier is kept.
        if (!added && due < found->second) found->second = due;
    }
    wake_.notify_all();
}

void PublishThread::remove(FolderPublisher* publisher) {
    std::unique_lock lock(mutex_);
    // Once this returns, the thread no longer touches the publisher.
    written_.wait(lock, [&] { return writing_ != publisher; });
    due_.erase(publisher);
}

void PublishThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

FolderPublisher* PublishThread::takeDue(Clock::time_point& wakeAt) {
    // A linear scan over all publishers for the earliest time.
    const auto first = std::min_element(
        due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    wakeAt = Clock::time_point::max();
    if (first == due_.end()) return nullptr;
    if (first->second > Clock::now()) {
        wakeAt = first->second;
        return nullptr;
    }
    FolderPublisher* publisher = first->first;
    due_.erase(first);
    return publisher;
}

void PublishThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        Clock::time_point wakeAt;
        FolderPublisher* publisher = takeDue(wakeAt);
        if (!publisher) {
            if (wakeAt == Clock::time_point::max()) {
                // Nothing is scheduled: the thread sleeps until schedule or stop notifies it.
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, wakeAt);
            }
            continue;
        }
        writing_ = publisher;
        // Unlocked while writing, so schedule and remove do not block on a slow write.
        lock.unlock();
        const std::optional<Clock::time_point> next = publisher->writeDue();
        lock.lock();
        writing_ = nullptr;
        if (next) {
            const auto [found, added] = due_.try_emplace(publisher, *next);
            if (!added && *next < found->second) found->second = *next;
        }
        // Wakes any remove that waited for this publisher.
        written_.notify_all();
    }
    writing_ = nullptr;
    written_.notify_all();
}

}  // namespace kelvo::web
