/*
 * Keeps one token bucket per client in a map guarded by a single mutex. allow() refills the
 * client's bucket by the time that has passed, then spends one token.
 */
#include "push/rate_limit.h"

#include <algorithm>

namespace kelvo::push {

double RateLimit::refilled(const Bucket& bucket, Clock::time_point now) const {
    const std::chrono::duration<double, std::milli> passed = now - bucket.at;
    // Adds one token per `every`, fractions included, capped at burst. With burst 10 and every
    // 6000 ms, a bucket at 0 tokens holds 1.5 after 9 s.
    return std::min(burst_, bucket.tokens + passed.count() / static_cast<double>(every_.count()));
}

void RateLimit::forgetFull(Clock::time_point now) {
    // A full bucket behaves exactly like a fresh one, so forgetting it loses nothing.
    std::erase_if(buckets_, [&](const auto& item) { return refilled(item.second, now) >= burst_; });
}

bool RateLimit::allow(const std::string& client, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    auto found = buckets_.find(client);
    if (found == buckets_.end()) {
        if (buckets_.size() >= kMaxClients) forgetFull(now);
        if (buckets_.size() >= kMaxClients) return false;
        found = buckets_.emplace(client, Bucket{burst_, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

}  // namespace kelvo::push
