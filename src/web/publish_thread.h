#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvo::web {

class FolderPublisher;

// One thread that writes the files of many publishers in turn, so that a wall of thousands of
// games costs one thread rather than one for each game. A publisher tells it when its next files
// are due; a stop finishes the publisher being written and leaves the others' work unwritten.
class PublishThread {
public:
    using Clock = std::chrono::steady_clock;

    PublishThread();
    ~PublishThread();
    PublishThread(const PublishThread&) = delete;
    PublishThread& operator=(const PublishThread&) = delete;

    // The publisher has files due at that time (the sooner one counts when it has two).
    void schedule(FolderPublisher* publisher, Clock::time_point due);
    // Waits while the publisher is being written, then forgets it.
    void remove(FolderPublisher* publisher);
    void stop();

private:
    void run();
    // The publisher due first when its time has come, else null and the time to wake at.
    FolderPublisher* takeDue(Clock::time_point& wakeAt);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::map<FolderPublisher*, Clock::time_point> due_;
    FolderPublisher* writing_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kelvo::web
