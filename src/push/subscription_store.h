#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "push/subscription.h"

struct sqlite3;

namespace kelvo::push {

// The subscriptions, kept in an SQLite database (WAL mode), one row per endpoint; each change is
// one transaction, so a crash keeps the rows whole. Safe to use from any thread.
class SubscriptionStore {
public:
    struct Caps {
        std::size_t perGame = 0;
        std::size_t total = 0;
    };
    enum class Added { kAdded, kChanged, kGameFull, kAllFull, kFailed };

    // The database at path, made when missing; null, with the reason in error, when it cannot be
    // opened.
    static std::unique_ptr<SubscriptionStore> open(const std::string& path, std::string& error);
    ~SubscriptionStore();
    SubscriptionStore(const SubscriptionStore&) = delete;
    SubscriptionStore& operator=(const SubscriptionStore&) = delete;

    // Adds the subscription, or replaces the endpoint's row; a new row only within the caps.
    Added add(const Subscription& subscription, Caps caps);
    // Removes the endpoint's row when it is of this game; whether it was.
    bool remove(const std::string& endpoint, const std::string& game);
    // Removes the endpoint's row whatever its game (the push service forgot it).
    bool remove(const std::string& endpoint);
    // The game's subscriptions that asked for this kind of moment and one of these teams.
    std::vector<Subscription> matching(const std::string& game, unsigned kind, unsigned teams);
    std::size_t count();
    std::size_t count(const std::string& game);

private:
    explicit SubscriptionStore(sqlite3* db);
    bool exec(const char* sql);
    std::size_t countLocked(const char* sql, const std::string* game);

    std::mutex mutex_;
    sqlite3* db_;
};

}  // namespace kelvo::push
