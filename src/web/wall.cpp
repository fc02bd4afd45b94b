/*
 * Wall keeps each game's JSON entry by id, an id list in arrival order, and a sequence that rises
 * on every added, changed or removed entry. content() renders once and caches until setEntry or
 * removeEntry clears the cache.
 */
#include "web/wall.h"

#include <algorithm>

namespace kelvo::web {

ContentPtr Wall::content() {
    if (content_) return content_;
    std::vector<std::string> entries;
    entries.reserve(ids_.size());
    // Each id in ids_ has an entry, since setEntry and removeEntry change both together.
    for (const std::string& id : ids_) entries.push_back(entries_.find(id)->second.json);
    content_ = wallContent(page_, sequence_, std::move(entries));
    return content_;
}

bool Wall::setEntry(const std::string& id, std::string json) {
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        found = entries_.emplace(id, Entry{}).first;
        ids_.push_back(id);
    } else if (found->second.json == json) {
        return false;
    }
    // With the sequence at 4, the changed entry is stamped 5.
    found->second = Entry{std::move(json), ++sequence_};
    content_.reset();
    return true;
}

void Wall::removeEntry(std::string_view id) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    entries_.erase(found);
    // An id found in entries_ is always in ids_, so find never returns end here.
    ids_.erase(std::find(ids_.begin(), ids_.end(), id));
    // A "removed" event carries the current sequence, which is later than any entry's changedAt.
    ++sequence_;
    content_.reset();
}

const Wall::Entry* Wall::entry(std::string_view id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

std::string Wall::eventsText(const std::set<std::string, std::less<>>& ids) const {
    std::string text;
    for (const std::string& id : ids) {
        if (const Entry* found = entry(id))
            text += eventStreamText({found->changedAt, "game", found->json});
        else  // an id holds letters, digits and "-" only
            text += eventStreamText({sequence(), "removed", R"({"id":")" + id + R"("})"});
    }
    return text;
}

}  // namespace kelvo::web
