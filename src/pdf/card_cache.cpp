/*
 * Builds score-card PNGs and keeps the most recent ones in memory so that an unchanged card is not
 * drawn twice. Each request is reduced to a key string made from the derived card content, the
 * card size and the logo folder. The cache keeps key and PNG pairs in a list with the most
 * recently used pair first. A hit moves its entry to the front. A miss draws the card without
 * holding the mutex, then stores it at the front and drops entries from the back once the list
 * grows past capacity.
 */
#include "pdf/card_cache.h"

#include "pdf/card_png.h"
#include "pdf/score_card.h"

namespace kelvo {

namespace {

// Writes the text's length, a colon and then the text, so neighbouring fields cannot run together:
// "ab" then "c" gives "2:ab1:c", while "a" then "bc" gives "1:a2:bc".
void addField(std::string& key, const std::string& text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

// Everything that makes the picture what it is.
std::string cardKey(const CardContent& card, const CardRequest& request) {
    std::string key = cardSizeName(request.size);
    addField(key, request.logoFolder);
    for (const CardTeam& team : card.teams) {
        addField(key, team.code);
        for (const std::string& name : team.names) addField(key, name);
        addField(key, std::to_string(team.score));
        addField(key, team.colour);
    }
    key += std::to_string(static_cast<int>(card.kind)) + "/" + std::to_string(card.focusTeam);
    addField(key, card.headline);
    for (const std::string& name : card.hero) addField(key, name);
    addField(key, card.heroNote);
    addField(key, card.figures);
    addField(key, card.footer);
    for (const auto& list : card.lists) {
        key += '|';
        for (const CardLine& line : list) {
            addField(key, line.text);
            addField(key, line.shortText);
        }
    }
    return key;
}

}  // namespace

std::string CardCache::png(const GameSnapshot& snapshot, const CardRequest& request) {
    if (!hasCard(snapshot, request)) return {};
    // The key comes from the content derived for the card, so two snapshots that yield the same
    // texts, colours and scores share one entry.
    const std::string key = cardKey(cardContent(snapshot, request), request);
    {
        std::lock_guard lock(mutex_);
        // The lookup is linear. A hit is spliced to the front, which keeps the back of the list as
        // the least recently used entry.
        for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
            if (kept->first != key) continue;
            kept_.splice(kept_.begin(), kept_, kept);
            return kept_.front().second;
        }
    }
    std::string bytes;
    // Drawing runs without the lock, so other threads can look up or store cards in the meantime.
    // A failed draw is neither counted nor kept.
    if (!scoreCardPng(snapshot, request, bytes)) return {};
    std::lock_guard lock(mutex_);
    ++drawn_;
    kept_.emplace_front(key, bytes);
    // Eviction keeps the list at most capacity_ long. With a capacity of 0, the new entry is
    // dropped straight away, although its bytes are still returned.
    if (kept_.size() > capacity_) kept_.pop_back();
    return bytes;
}

std::uint64_t CardCache::drawn() const {
    std::lock_guard lock(mutex_);
    return drawn_;
}

}  // namespace kelvo
