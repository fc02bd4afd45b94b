/*
 * Keeps one followed game's current content, a short history of earlier snapshots for clients that
 * ask to see the game some seconds behind, and the event streams that follow it. setContent
 * appends each new snapshot and moments pair with an estimate of its size and trims the history by
 * count, bytes and age; contentAt picks the kept entry that was current delay ago and makes its
 * content through the maker only when asked. With a shared HistoryBudget, the history is kept only
 * while delayed requests keep coming and the budget has a free slot. announce pushes the current
 * content to the live streams once per distinct state.
 */
#include "web/game_channel.h"

#include "web/event_stream.h"
#include "web/server_limits.h"

namespace kelvo::web {

namespace {

std::size_t linesBytes(const TextLines& lines) {
    // Counts reserved capacity rather than size, for both the vector's slots and each string, so
    // the figure follows the memory actually held.
    std::size_t bytes = lines.capacity() * sizeof(std::string);
    for (const std::string& line : lines) bytes += line.capacity();
    return bytes;
}

// About what a snapshot holds: its plays and its longest pages; the rest is small beside them.
std::size_t snapshotBytes(const GameSnapshot& snapshot) {
    // A rough figure: the fixed struct plus the plays, long names and the longest text lists;
    // anything else a snapshot holds is left out.
    std::size_t bytes = sizeof(GameSnapshot);
    for (const auto& plays : snapshot.model.periodPlays)
        bytes += plays.capacity() * sizeof(PlayEntry);
    for (const auto& names : snapshot.model.longNames) bytes += names.capacity() * sizeof(LongName);
    const ViewerTexts& texts = snapshot.texts;
    for (const TextLines* lines :
         {&texts.plays.plays, &texts.scoring.scoring, &texts.scoring.cautions, &texts.team.goals,
          &texts.team.shots, &texts.team.saves, &texts.team.corners, &texts.stats[0].players,
          &texts.stats[1].players, &texts.general.homeRoster, &texts.general.visitorRoster,
          &texts.summary.lines})
        bytes += linesBytes(*lines);
    return bytes;
}

}  // namespace

ContentPtr GameChannel::contentAt(std::chrono::seconds delay) {
    // Every delayed request renews the demand time, even one answered from the current content; a
    // newly granted history only starts filling at the next setContent.
    if (delay.count() > 0 && budget_) askForHistory();
    if (delay.count() == 0 || history_.empty()) return content_;
    const auto then = std::chrono::steady_clock::now() - delay;
    // Walks oldest to newest and keeps the last entry not after now minus delay. Example: entries
    // kept 30, 15 and 5 seconds ago with a delay of 20 give the one from 30 seconds ago, the one
    // current 20 seconds ago; a delay longer than the history gives the oldest entry.
    Kept* shown = &history_.front();
    for (Kept& kept : history_) {
        if (kept.at > then) break;
        shown = &kept;
    }
    // When the chosen state is the current one, or no maker is set, the current content answers.
    if ((content_->snapshot == shown->snapshot && content_->moments == shown->moments) || !maker_)
        return content_;
    // The weak link lets a content made for one delayed client serve the next while anything still
    // holds it; otherwise it is made again.
    ContentPtr content = shown->content.lock();
    if (!content) {
        content = maker_(shown->snapshot, shown->moments);
        shown->content = content;
    }
    remember(content);
    return content;
}

void GameChannel::remember(const ContentPtr& content) {
    // Holds the last kDelayedContentsKept distinct contents strongly so the weak links in history_
    // stay valid between requests; a repeat is not added twice.
    if (std::find(rendered_.begin(), rendered_.end(), content) != rendered_.end()) return;
    rendered_.push_back(content);
    if (rendered_.size() > kDelayedContentsKept) rendered_.pop_front();
}

void GameChannel::askForHistory() {
    lastDelayedAt_ = std::chrono::steady_clock::now();
    // Only reached with a budget (contentAt checks). A game already keeping history, or a full
    // budget, only renews the time; with a full budget this game keeps answering delays from its
    // current content.
    if (keepingHistory_ || budget_->games >= budget_->maxGames) return;
    keepingHistory_ = true;
    ++budget_->games;
}

void GameChannel::stopHistory() {
    // Without a budget the channel never stops keeping history, and nothing is counted against a
    // budget.
    if (!keepingHistory_ || !budget_) return;
    keepingHistory_ = false;
    --budget_->games;
}

GameChannel::~GameChannel() {
    // Gives the budget slot back, if this game held one.
    stopHistory();
}

void GameChannel::trimHistory(std::chrono::steady_clock::time_point now) {
    // Keep one snapshot older than the window: it is what was current at its start.
    while (history_.size() > 1 && (history_.size() > kDelayHistory || keptBytes_ > historyBytes_ ||
                                   history_[1].at <= now - kMaxDelay)) {
        keptBytes_ -= history_.front().bytes;
        history_.pop_front();
    }
}

void GameChannel::setContent(ContentPtr content) {
    content_ = std::move(content);
    const auto now = std::chrono::steady_clock::now();
    // Compares pointers: a new content for the same snapshot and moments, such as after a colour
    // change, adds no entry.
    const bool sameGame = !history_.empty() && history_.back().snapshot == content_->snapshot &&
                          history_.back().moments == content_->moments;
    // No delayed request for longer than kMaxDelay gives the budget slot back.
    if (budget_ && keepingHistory_ && now - lastDelayedAt_ > kMaxDelay) stopHistory();
    // A game not keeping history holds only its newest state, so contentAt then falls back to it.
    if (!keepingHistory_ && !sameGame) {
        history_.clear();
        keptBytes_ = 0;
    }
    if (!sameGame) {
        // A content with no snapshot yet counts as zero bytes.
        const std::size_t bytes = content_->snapshot ? snapshotBytes(*content_->snapshot) : 0;
        history_.push_back({now, content_->snapshot, content_->moments, bytes, content_});
        keptBytes_ += bytes;
    }
    trimHistory(now);
}

bool GameChannel::announce(const ContentPtr& content) {
    // A content replaced before its view was made is never sent.
    if (content != content_) return false;
    // One snapshot shown twice, as when two loads land close together, is sent once.
    const bool same = announced_ && announced_->sequence == content->sequence &&
                      announced_->snapshot == content->snapshot &&
                      announced_->moments == content->moments &&
                      announced_->colors == content->colors;
    // Stored even when unchanged, so the next comparison is against the newest announced content.
    announced_ = content;
    if (same) return false;
    // Streams already gone are skipped here but stay in the map until removed.
    for (const auto& [key, weak] : streams_) {
        if (auto stream = weak.lock()) stream->push(content_);
    }
    return true;
}

void GameChannel::addStream(const std::shared_ptr<EventStream>& stream) {
    // Keyed by the stream's address so it can be removed by a plain pointer; emplace leaves an
    // existing key unchanged.
    streams_.emplace(stream.get(), stream);
}

bool GameChannel::removeStream(const EventStream* stream) {
    return streams_.erase(stream) != 0;
}

std::size_t GameChannel::clearStreams() {
    const std::size_t count = streams_.size();
    streams_.clear();
    return count;
}

void GameChannel::closeStreams() {
    // Live streams are gathered first and closed after the walk over streams_ ends, so closing
    // does not run inside that walk.
    std::vector<std::shared_ptr<EventStream>> open;
    for (const auto& [key, weak] : streams_) {
        if (auto stream = weak.lock()) open.push_back(std::move(stream));
    }
    for (const auto& stream : open) stream->close();
}

}  // namespace kelvo::web
