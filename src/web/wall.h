#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "web/content.h"

namespace kelvo::web {

// The wall of a server that follows several games: each game's entry of /api/games.json, and the
// streams that hear of every changed entry.
class Wall {
public:
    struct Entry {
        std::string json;
        std::uint64_t changedAt = 0;  // the wall's sequence when it last changed
    };
    // The page and its files; the list of games is added on request.
    void setPage(ContentPtr page) { page_ = std::move(page); }
    // The page and /api/games.json as they are now; the list is rendered on request.
    ContentPtr content();
    // Adds the game at the end when it is new; false when its entry did not change.
    bool setEntry(const std::string& id, std::string json);
    void removeEntry(std::string_view id);
    const Entry* entry(std::string_view id) const;
    // The events of these games' entries as they are now, in the order of their ids; "removed"
    // for a game that left the wall.
    std::string eventsText(const std::set<std::string, std::less<>>& ids) const;
    const std::vector<std::string>& ids() const { return ids_; }
    std::uint64_t sequence() const { return sequence_; }

private:
    ContentPtr page_;
    ContentPtr content_;  // null when an entry changed since it was made
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> ids_;  // in the order the games came
    std::uint64_t sequence_ = 0;
};

}  // namespace kelvo::web
