/*
 * Holds the game model's helpers. reset brings the game back to its default teams and rosters and
 * reloads the period rules. The roster lookups search players[t], by name or by the first two
 * characters of the uni. fullName maps a cut roster name back to its long form, and playText hands
 * out a play's text from the playLines block list. reset must run readRulesFile after rules is
 * cleared, because the loader overwrites only as many bytes as the file holds.
 */
#include "game/game_model.h"

#include <cstring>

#include "files/file_checks.h"
#include "game/text_utils.h"

namespace kelvo {

bool StatLine::anyInRange(int first, int last) const {
    for (int i = first; i <= last; ++i)
        if (stat[i] != 0) return true;
    return false;
}

void GameModel::readRulesFile() {
    // A folder of that name opens here but holds no rules: it would set zero periods.
    const std::string path = dataPath("$RULES");
    // Without the file, rules, periodCount and periodMinutes are left as they are.
    if (!fileExists(path)) return;
    const std::string bytes = readFileStart(path, kRulesInts * 4);
    // A shorter file fills only as many bytes as it has; the rest keep their (cleared) value.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto& value = reinterpret_cast<uint32_t&>(rules[i / 4]);
        const unsigned shift = 8 * (i % 4);
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Byte i goes into bits 8*(i%4) of rules[i/4], so the bytes 01 00 00 00 give 1 whatever
        // the host's byte order.
        value = (value & ~(0xFFu << shift)) | (uint32_t{byte} << shift);
    }
    periodCount = rules[0];
    periodMinutes = rules[1];
}

void GameModel::reset() {
    team = {};
    venue = Venue{};
    official = {};
    note = {};
    wholeOfficial = {};
    wholeNote = {};
    encoding = {};
    statusPeriod = 0;
    statusClock = "";
    statusComplete = "";
    rules = {};
    filePrds = 0;
    fileMinutes = 0;
    fileMinutesOt = 0;
    lastPlayAction = "";
    lastPlayPeriod = 0;
    team[kVisitor].vh = 'V';
    team[kHome].vh = 'H';
    readRulesFile();
    // Without a rules file, this copies the previous period count and length back into the cleared
    // rules.
    rules[0] = periodCount;
    rules[1] = periodMinutes;
    statusPeriod = 1;
    goalieChanges.clear();
    scores.clear();
    pens.clear();
    for (auto& names : longNames) names.clear();
    for (auto& marks : playerMarks) marks.clear();
    static constexpr std::string_view kIds[2] = {"VIS     ", "HOME    "};
    static constexpr std::string_view kNames[2] = {"Visitor             ", "Home                "};
    for (int t = 0; t < 2; ++t) {
        team[t].id = kIds[t];
        team[t].name = kNames[t];
        periods[t] = TeamPeriods{};
        for (StatLine& line : players[t]) {
            line.clear();
            // A blank uni marks a free slot, which findOrClaimPlayerByUni can hand to a new uni.
            line.name = "                    ";
            line.uni = "  ";
        }
    }
}

void GameModel::clearPlays() {
    playLines.clear();
    keyPlays.clear();
    for (auto& list : periodPlays) {
        list.clear();
        list.shrink_to_fit();
    }
}

std::string_view GameModel::fullName(int t, const StatLine& line) const {
    const LongName* found = nullptr;
    for (const LongName& name : longNames[t]) {
        // An entry applies only when both the uni and the cut name match the line.
        if (name.uni.view() != line.uni.view() || name.cut.view() != line.name.view()) continue;
        // Two entries that give the same line different full names are ambiguous, so the cut name
        // is used.
        if (found != nullptr && found->full != name.full) return line.name.view();
        found = &name;
    }
    return found != nullptr ? std::string_view(found->full) : line.name.view();
}

StatLine* GameModel::findPlayerByName(int t, std::string_view name) {
    if (isBlank(name)) return nullptr;
    for (StatLine& line : players[t])
        if (line.name.view() == name) return &line;
    return nullptr;
}

// Compares the first two characters as zero-terminated texts do.
static bool sameUni(const char* a, const char* b) {
    // strncmp stops at the terminating zero, so "9" matches "9" but not "91".
    return std::strncmp(a, b, 2) == 0;
}

StatLine* GameModel::findOrClaimPlayerByUni(int t, std::string_view uni) {
    const std::string wanted(uni.substr(0, 2));
    for (StatLine& line : players[t])
        if (sameUni(line.uni.c_str(), wanted.c_str())) return &line;
    for (StatLine& line : players[t]) {
        if (isBlank(line.uni.view())) {
            line.uni = wanted;
            return &line;
        }
    }
    // With no free slot left, the uni is booked to the "TM" line, which is found or claimed in its
    // turn. The recursion stops at "TM".
    if (wanted != "TM") return findOrClaimPlayerByUni(t, "TM");
    return nullptr;
}

const StatLine* GameModel::findPlayerByUni(int t, std::string_view uni) const {
    const std::string wanted(uni.substr(0, 2));
    // A blank uni finds no player here, whereas findOrClaimPlayerByUni would claim a blank slot
    // for it.
    if (isBlank(wanted)) return nullptr;
    for (const StatLine& line : players[t])
        if (sameUni(line.uni.c_str(), wanted.c_str())) return &line;
    return nullptr;
}

std::string GameModel::uniByName(int t, std::string_view name) const {
    // Trailing blanks on both sides are ignored, so "Marsh" matches a field padded with blanks.
    const std::string wanted = rtrimmed(name);
    for (const StatLine& line : players[t]) {
        if (isBlank(line.name.view())) continue;
        if (rtrimmed(line.name.view()) == wanted) return line.uni.str();
    }
    return {};
}

const char* GameModel::playText(const PlayEntry& entry) const {
    // A negative line means the entry has no text.
    if (entry.line < 0) return nullptr;
    return playLines.item(static_cast<std::size_t>(entry.line));
}

}  // namespace kelvo
