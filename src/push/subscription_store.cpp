/*
 * Keeps subscriptions in one SQLite table, keyed by endpoint and indexed by game. open() creates
 * or opens the file and the schema. Every public method takes mutex_ and runs its SQL through the
 * Statement wrapper, while countLocked() expects the lock to be held already. add() checks the
 * total and per-game caps inside one write transaction, and matching() selects rows by bitmask.
 */
#include "push/subscription_store.h"

#include <sqlite3.h>

namespace kelvo::push {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS subscriptions ("
    " endpoint TEXT PRIMARY KEY NOT NULL, game TEXT NOT NULL, p256dh TEXT NOT NULL,"
    " auth TEXT NOT NULL, teams INTEGER NOT NULL, kinds INTEGER NOT NULL, page TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS subscriptions_by_game ON subscriptions (game);";
constexpr int kBusyMilliseconds = 5000;

// One prepared statement, finalized when it goes.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which operator bool reports; finalizing a null statement
    // does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before step().
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // Bound as 64-bit integers, so no unsigned bit pattern turns negative.
    void bind(int index, unsigned value) { sqlite3_bind_int64(stmt_, index, value); }
    int step() { return sqlite3_step(stmt_); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(stmt_, column);
        // A NULL column gives an empty string. The byte count is used, so embedded zero bytes are
        // kept.
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                     : std::string();
    }
    long long number(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::unique_ptr<SubscriptionStore> SubscriptionStore::open(const std::string& path,
                                                           std::string& error) {
    sqlite3* db = nullptr;
    // FULLMUTEX serializes use of the one handle across threads, and CREATE makes the file on
    // first start.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still return a handle that carries the message and must be closed; a
        // null handle means SQLite could not allocate one.
        error = "cannot open the subscriptions " + path + ": " +
                (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Another connection's lock is waited for up to 5 s before a call gives SQLITE_BUSY.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::unique_ptr<SubscriptionStore> store(new SubscriptionStore(db));
    // WAL: readers never wait for the writer; NORMAL: a committed row survives a crash of the
    // process, and a power cut loses at most the last moments, never the database.
    if (!store->exec("PRAGMA journal_mode=WAL;") || !store->exec("PRAGMA synchronous=NORMAL;") ||
        !store->exec(kSchema)) {
        // The message is read before returning, because the store's destructor then closes db.
        error = "cannot use the subscriptions " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return store;
}

SubscriptionStore::SubscriptionStore(sqlite3* db) : db_(db) {}

SubscriptionStore::~SubscriptionStore() {
    sqlite3_close(db_);
}

bool SubscriptionStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns 0 when the statement cannot be prepared or gives no row.
std::size_t SubscriptionStore::countLocked(const char* sql, const std::string* game) {
    Statement count(db_, sql);
    if (!count) return 0;
    if (game) count.bind(1, *game);
    return count.step() == SQLITE_ROW ? static_cast<std::size_t>(count.number(0)) : 0;
}

SubscriptionStore::Added SubscriptionStore::add(const Subscription& s, Caps caps) {
    const std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock now, so no other connection can add rows between the counts
    // and the insert.
    if (!exec("BEGIN IMMEDIATE;")) return Added::kFailed;
    Statement known(db_, "SELECT 1 FROM subscriptions WHERE endpoint = ?1 AND game = ?2;");
    known.bind(1, s.endpoint);
    known.bind(2, s.game);
    // An existing row for this endpoint and game is an update and skips both caps.
    const bool changed = known.step() == SQLITE_ROW;
    Added result = changed ? Added::kChanged : Added::kAdded;
    // The total is checked first, so when both caps are reached the answer is kAllFull. With caps
    // of 200000 and 50000, a new endpoint for a game already holding 50000 rows gets kGameFull.
    if (!changed && countLocked("SELECT COUNT(*) FROM subscriptions;", nullptr) >= caps.total)
        result = Added::kAllFull;
    else if (!changed && countLocked("SELECT COUNT(*) FROM subscriptions WHERE game = ?1;",
                                     &s.game) >= caps.perGame)
        result = Added::kGameFull;
    if (result == Added::kAdded || result == Added::kChanged) {
        // Endpoint alone is the key, so an endpoint known under another game counts as new for the
        // caps, and this then replaces its row, moving it to this game.
        Statement write(db_,
                        "INSERT OR REPLACE INTO subscriptions"
                        " (endpoint, game, p256dh, auth, teams, kinds, page)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);");
        write.bind(1, s.endpoint);
        write.bind(2, s.game);
        write.bind(3, s.p256dh);
        write.bind(4, s.auth);
        write.bind(5, s.teams);
        write.bind(6, s.kinds);
        write.bind(7, s.page);
        if (!write || write.step() != SQLITE_DONE) result = Added::kFailed;
    }
    const bool keep = result == Added::kAdded || result == Added::kChanged;
    // Anything but an accepted write rolls back. A failed COMMIT is rolled back too and reported
    // as kFailed.
    if (!exec(keep ? "COMMIT;" : "ROLLBACK;")) {
        exec("ROLLBACK;");
        return Added::kFailed;
    }
    return result;
}

bool SubscriptionStore::remove(const std::string& endpoint, const std::string& game) {
    const std::lock_guard lock(mutex_);
    Statement erase(db_, "DELETE FROM subscriptions WHERE endpoint = ?1 AND game = ?2;");
    erase.bind(1, endpoint);
    erase.bind(2, game);
    // True only when a row was deleted; mutex_ keeps other methods of this store from changing
    // sqlite3_changes in between.
    return erase && erase.step() == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

bool SubscriptionStore::remove(const std::string& endpoint) {
    const std::lock_guard lock(mutex_);
    Statement erase(db_, "DELETE FROM subscriptions WHERE endpoint = ?1;");
    erase.bind(1, endpoint);
    return erase && erase.step() == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

std::vector<Subscription> SubscriptionStore::matching(const std::string& game, unsigned kind,
                                                      unsigned teams) {
    const std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT endpoint, p256dh, auth, teams, kinds, page FROM subscriptions"
                     " WHERE game = ?1 AND (kinds & ?2) != 0 AND (teams & ?3) != 0;");
    select.bind(1, game);
    select.bind(2, kind);
    select.bind(3, teams);
    std::vector<Subscription> found;
    while (select && select.step() == SQLITE_ROW) {
        // The game comes from the argument, since every selected row has it.
        found.push_back({select.text(0), select.text(1), select.text(2), game,
                         static_cast<unsigned>(select.number(3)),
                         static_cast<unsigned>(select.number(4)), select.text(5)});
    }
    return found;
}

std::size_t SubscriptionStore::count() {
    const std::lock_guard lock(mutex_);
    return countLocked("SELECT COUNT(*) FROM subscriptions;", nullptr);
}

std::size_t SubscriptionStore::count(const std::string& game) {
    const std::lock_guard lock(mutex_);
    return countLocked("SELECT COUNT(*) FROM subscriptions WHERE game = ?1;", &game);
}

}  // namespace kelvo::push
