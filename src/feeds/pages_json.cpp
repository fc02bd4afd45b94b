/*
 * Builds the viewer's pages document: the game document's opening members, the band, the colours,
 * then six pages in a fixed order. The order is summary, team, the visitor's and the home team's
 * stats, play-by-play and scoring. Every page is {"id","title","blocks":[...]}, opened by
 * beginPage and closed by endPage, which must pair. Each block carries its label, marking and
 * lines, and every text is passed through facts.text.
 */
#include <algorithm>

#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/scoreboard_fields.h"
#include "pages/page_blocks.h"

namespace kelvo {

namespace {

// Indexed by the integer value of LineMarks, so the names must stay in that enum's order.
constexpr const char* kMarksNames[] = {"none", "scoring", "plays"};

// entrySizes: for the play-by-play, the number of lines of each entry, so that the page can turn
// the order of the entries and keep each entry's lines together. playersOf: "V" or "H" for a list
// of players, whose lines open the player's figures as a double-click does in the viewer.
void writeBlock(JsonWriter& json, const GameFacts& facts, std::string_view label,
                const TextLines* lines = nullptr, LineMarks marks = LineMarks::kNone,
                const std::vector<int>* entrySizes = nullptr, std::string_view playersOf = {}) {
    json.beginObject().field("label", facts.text(label));
    // The players member is left out when no side is given.
    if (!playersOf.empty()) json.field("players", playersOf);
    json.field("marked", kMarksNames[static_cast<int>(marks)]);
    json.key("lines").beginArray();
    // A block without lines still writes an empty array.
    if (lines != nullptr) {
        for (const std::string& line : *lines) json.value(facts.text(line));
    }
    json.endArray();
    // The entries member appears only when sizes are passed, which here is only for the
    // play-by-play.
    if (entrySizes != nullptr) {
        json.key("entries").beginArray();
        for (int size : *entrySizes) json.value(size);
        json.endArray();
    }
    json.endObject();
}

void writeBlock(JsonWriter& json, const GameFacts& facts, const PageBlock& block,
                std::string_view playersOf = {}) {
    // A block with no label gets an empty one. The side for players is passed on only when the
    // block has lines to open.
    const std::string_view label = block.label != nullptr ? *block.label : std::string_view();
    writeBlock(json, facts, label, block.lines, block.marks, nullptr,
               block.lines != nullptr ? playersOf : std::string_view());
}

void beginPage(JsonWriter& json, std::string_view id, std::string_view title) {
    json.beginObject().field("id", id).field("title", title).key("blocks").beginArray();
}

void endPage(JsonWriter& json) {
    json.endArray().endObject();
}

void writeBlocksPage(JsonWriter& json, const GameFacts& facts, std::string_view id,
                     std::string_view title, const PageBlocks& blocks) {
    beginPage(json, id, title);
    for (const PageBlock& block : blocks) writeBlock(json, facts, block);
    endPage(json);
}

// The web page puts the visitor first, as its band does: the visitor's blocks, the home team's,
// then those of both teams in their order.
void writeTeamPage(JsonWriter& json, const GameFacts& facts, const TeamPageTexts& team) {
    beginPage(json, "team", "Team stats");
    const PageBlocks blocks = teamBlocks(team);
    // Three passes over the same blocks. A block whose team is none of these three is not written
    // at all.
    for (int side : {kVisitor, kHome, PageBlock::kNoTeam}) {
        for (const PageBlock& block : blocks)
            if (block.team == side) writeBlock(json, facts, block);
    }
    endPage(json);
}

void writeStatsPage(JsonWriter& json, const GameFacts& facts, std::string_view id, int team,
                    const StatsPageTexts& stats) {
    beginPage(json, id, facts.teams[team].name);
    // Every block of a stats page is tagged with its team's side, so its lines open that player's
    // figures.
    for (const PageBlock& block : statsBlocks(stats))
        writeBlock(json, facts, block, team == kHome ? "H" : "V");
    endPage(json);
}

// Every period the game has reached, oldest first; the page turns the order for phones.
void writePlaysPage(JsonWriter& json, const GameModel& model, const GameFacts& facts) {
    beginPage(json, "plays", "Play-by-play");
    // The last period reached, held between 1 and kMaxPeriod. A status period of 0 still writes
    // period 1, and one above kMaxPeriod stops at kMaxPeriod.
    const int last = std::clamp(model.statusPeriod, 1, kMaxPeriod);
    for (int period = 0; period <= last; ++period) {
        // Period 0 is written only when it has plays. Every later period up to last is written,
        // even when empty.
        if (period == 0 && model.periodPlays[0].empty()) continue;
        std::string label;
        // label is filled here and becomes the block's label.
        composePlays(model, period, label);
        TextLines lines;
        std::vector<int> entrySizes;
        for (const PlayEntry& entry : model.periodPlays[static_cast<std::size_t>(period)]) {
            // An entry's size is how much lines grew. With entries of 2 and 3 lines, lines holds 5
            // and entries is [2,3].
            const std::size_t before = lines.size();
            appendPlayEntryLines(model, entry, lines);
            entrySizes.push_back(static_cast<int>(lines.size() - before));
        }
        writeBlock(json, facts, label, &lines, LineMarks::kPlays, &entrySizes);
    }
    endPage(json);
}

void writePages(JsonWriter& json, const GameSnapshot& snapshot) {
    const ViewerTexts& texts = snapshot.texts;
    const GameFacts& facts = snapshot.facts;
    json.key("pages").beginArray();
    writeBlocksPage(json, facts, "summary", "Box score", summaryBlocks(texts.summary));
    writeTeamPage(json, facts, texts.team);
    writeStatsPage(json, facts, "visitor", kVisitor, texts.stats[kVisitor]);
    writeStatsPage(json, facts, "home", kHome, texts.stats[kHome]);
    writePlaysPage(json, snapshot.model, facts);
    writeBlocksPage(json, facts, "scoring", "Scoring", scoringBlocks(texts.scoring));
    json.endArray();
}

void writeBand(JsonWriter& json, const GameFacts& facts, const ScoreboardTexts& board) {
    json.key("band").beginObject().field("caption", facts.caption);
    json.field("visitor", facts.text(board.visitorId)).field("visitorScore", board.visitorScore);
    json.field("home", facts.text(board.homeId)).field("homeScore", board.homeScore);
    json.field("period", facts.text(board.period)).field("teamInfo", facts.text(board.teamInfo));
    json.field("lastPlays", facts.text(board.lastPlay)).endObject();
}

}  // namespace

std::string pagesJson(const GameSnapshot& snapshot, const WebColors& colors) {
    JsonWriter json;
    // beginGameDocument leaves the outer object open. The band, colours and pages are added as its
    // further members, and the endObject below closes it.
    beginGameDocument(json, snapshot);
    writeBand(json, snapshot.facts, snapshot.texts.board);
    writeWebColors(json, colors);
    writePages(json, snapshot);
    json.endObject();
    return json.take();
}

}  // namespace kelvo
