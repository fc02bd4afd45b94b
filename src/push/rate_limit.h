#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelvo::push {

// How often one client (an address block) may subscribe: a bucket of `burst` requests that
// refills by one every `every`. Remembers at most kMaxClients at once, forgetting those whose
// bucket is full again; past that, new clients wait. Safe to use from any thread.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxClients = 10000;

    RateLimit(double burst, std::chrono::milliseconds every) : burst_(burst), every_(every) {}

    // Whether the client may make one more request now; it counts when it may.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetFull(Clock::time_point now);

    double burst_;
    std::chrono::milliseconds every_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace kelvo::push
