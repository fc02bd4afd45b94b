#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/block_list.h"
#include "game/fixed_text.h"

namespace kelvo {

enum class TextEncoding : int;  // game/text_encoding.h

constexpr int kVisitor = 0;
constexpr int kHome = 1;
constexpr int kRosterSlots = 50;
constexpr int kCounterCount = 72;
constexpr int kPeriodLists = 7;  // play lists for periods 0 to 6
constexpr int kMaxPeriod = 6;

// The numbered counters of a statistics line.
enum Stat : int {
    kShotsSh = 0,
    kShotsSog = 1,
    kShotsG = 2,
    kShotsA = 3,
    kGoaltypeHat = 4,
    kShotsPsatt = 6,
    kGoaltypeGw = 11,
    kGoaltypeEn = 12,
    kGoaltypeOt = 13,
    kGoaltypeFg = 14,
    kGoaltypeUa = 15,
    kShotsPs = 16,
    kGoaltypeSo = 18,
    kGoaltypeGt = 20,
    kPenaltyCount = 23,
    kPenaltyRed = 24,
    kPenaltyYellow = 25,
    kPenaltyFouls = 26,
    kPenaltyGreen = 29,
    kGoalieWin = 30,
    kGoalieLoss = 31,
    kGoalieTie = 32,
    kGoalieMinutes = 34,
    kGoalieSeconds = 35,
    kGoalieGa = 36,
    kGoalieSaves = 43,
    kGoalieSaveByPrd1 = 44,  // periods 1 to 8: 44 to 51
    kGoaliePen = 52,
    kGoalieSho = 57,
    kGoalieSog = 58,
    kGoalieOrder = 60,
    kMiscDsave = 69,
};
constexpr int kSaveByPrdPeriods = 8;
constexpr int kSkaterFirst = 0, kSkaterLast = 29;   // shots.sh .. penalty.green
constexpr int kGoalieFirst = 30, kGoalieLast = 60;  // goalie.win .. goalieOrder

// One player's or one team's statistics line; the season and career models use it too.
struct StatLine {
    FixedText<20> name;
    FixedText<2> uni;
    uint8_t gp = 0;
    uint8_t gs = 0;
    std::array<int32_t, kCounterCount> stat{};

    int32_t& operator[](Stat s) { return stat[s]; }
    int32_t operator[](Stat s) const { return stat[s]; }
    bool anyInRange(int first, int last) const;
    bool hasSkaterStats() const { return anyInRange(kSkaterFirst, kSkaterLast); }
    bool hasGoalieStats() const { return anyInRange(kGoalieFirst, kGoalieLast); }
    void clear() { *this = StatLine{}; }
};

// A player's name longer than the roster's name field, as the file writes it, with the uniform
// and the name as cut that find the player. Only the box score shows it; every page shows the
// name as cut.
struct LongName {
    FixedText<2> uni;
    FixedText<20> cut;
    std::string full;
};

// The whole... fields beside a cut text hold it as the file writes it: the desktop's pages show
// the text as cut, every other surface the whole one (game/game_facts.h).
struct TeamHeader {
    char vh = '\0';
    FixedText<8> id;
    FixedText<20> name;
    FixedText<20> record;
    std::string wholeName;
};

struct Clock {
    int32_t minutes = 0;
    int32_t seconds = 0;
};

// A category by period: index 0 is the total, 1 to 6 the periods.
using PeriodRow = std::array<int32_t, kMaxPeriod + 1>;

struct TeamPeriods {
    PeriodRow goals{};
    PeriodRow shots{};
    PeriodRow saves{};
    PeriodRow corners{};
    PeriodRow fouls{};
    PeriodRow offsides{};
    // Whether the file writes the category at all: one it never writes is not kept, which is
    // not a count of 0 (field-hockey files keep no fouls or offsides).
    bool cornersWritten = false;
    bool foulsWritten = false;
    bool offsidesWritten = false;
};

struct GoalieChangeEntry {
    int32_t vh = 0;
    FixedText<11> uni;
    int32_t prd = 0;
    Clock time;
};

constexpr int32_t kScoreTypePs = 0x100;
constexpr int32_t kScoreTypeSo = 0x200;

struct ScoreEntry {
    int32_t vh = 0;
    FixedText<2> scorerUni;
    FixedText<2> assist1Uni;
    FixedText<2> assist2Uni;
    int32_t prd = 0;
    Clock time;
    int32_t type = 0;
    int32_t seasong = 0;
    int32_t seasona1 = 0;
    int32_t seasona2 = 0;
    FixedText<83> desc;
    // The names as the file gives them, for a scorer missing from the roster.
    FixedText<20> scorerName;
    FixedText<20> assist1Name;
    FixedText<20> assist2Name;
    std::string wholeDesc;
    std::string wholeScorerName;
    std::string wholeAssist1Name;
    std::string wholeAssist2Name;
};

constexpr int32_t kPenRed = 1;
constexpr int32_t kPenYellow = 2;
constexpr int32_t kPenGreen = 4;

struct PenEntry {
    int32_t vh = 0;
    FixedText<2> uni;
    FixedText<20> name;  // as the file gives it
    int32_t prd = 0;
    Clock time;
    int32_t type = 0;
    std::string wholeName;
};

// A table of at most Size entries, numbered from 1; entry 0 is never used.
template <typename Entry, int Size>
class EventTable {
public:
    static constexpr int size = Size;
    int count() const { return count_; }
    // The next entry, or nullptr when the table is full (the entry is then dropped).
    Entry* add() { return count_ < Size ? &entries_[++count_] : nullptr; }
    const Entry& operator[](int number) const { return entries_[number]; }
    Entry& operator[](int number) { return entries_[number]; }
    void clear() {
        entries_ = {};
        count_ = 0;
    }

private:
    std::array<Entry, Size + 1> entries_{};
    int count_ = 0;
};

// An entry that added no line to playLines.
constexpr int32_t kNoLine = -1;

// What a play was, as far as the live page filters plays by it.
enum class PlayAction : uint8_t { kOther, kGoal, kShot, kCard };

struct PlayEntry {
    char kind = 'p';  // 'p' a play, 'c' a comment, message or running score
    int32_t vh = 0;
    bool highlight = false;
    int32_t line = kNoLine;
    PlayAction action = PlayAction::kOther;
};

// A roster player as the file lists them, in its order (the pages sort the roster): whether the
// file marks them a starter, and their position as it gives it. The line-ups read these.
struct PlayerMark {
    FixedText<2> uni;
    FixedText<20> name;
    int8_t starter = -1;   // gs: 1 or 0; -1 where the file does not say
    std::string position;  // "GK"; "" where the file gives none
};

// A play the line-ups and the timeline read (line-up, substitution, penalty corner or stroke),
// its text whole, as the file writes it.
struct KeyPlay {
    int32_t period = 0;
    int32_t vh = 0;
    std::string action;  // "FOR", "SUB", "PC", "PS"
    std::string clock;   // "" where the play has none
    std::string text;
};

struct Venue {
    FixedText<12> date;
    FixedText<41> location;
    FixedText<8> start;
    int32_t attend = 0;
    FixedText<40> gameId;
    std::string wholeLocation;
};

constexpr int kRulesInts = 17;

// The one model of one game, rebuilt in place by every load.
class GameModel {
public:
    std::array<TeamHeader, 2> team{};
    Venue venue;
    std::array<FixedText<20>, 6> official{};
    std::array<FixedText<60>, 4> note{};
    std::array<std::string, 6> wholeOfficial{};
    std::array<std::string, 4> wholeNote{};
    // The character set of the file's texts, declared or found (UTF-8 when every byte reads as
    // UTF-8, else windows-1252); the model keeps the file's bytes.
    TextEncoding encoding{};
    int32_t statusPeriod = 0;
    // The game clock and the "complete" flag as the scoring program wrote them; only the feeds
    // show them.
    FixedText<8> statusClock;
    FixedText<1> statusComplete;
    std::array<int32_t, kRulesInts> rules{};  // rules[0] prds, rules[1] minutes
    // The game file's own rules; 0 where it gives none (rules[] may hold defaults from elsewhere).
    int32_t filePrds = 0;
    int32_t fileMinutes = 0;
    int32_t fileMinutesOt = 0;
    // The action and period of the last play read, so that the end of a period can be seen.
    FixedText<12> lastPlayAction;
    int32_t lastPlayPeriod = 0;
    int32_t periodCount = 2;
    int32_t periodMinutes = 45;
    int32_t showFouls = 0;
    int32_t showFhk = 0;

    std::array<TeamPeriods, 2> periods{};
    std::array<std::array<StatLine, kRosterSlots>, 2> players{};
    std::array<StatLine, 2> totals{};

    EventTable<GoalieChangeEntry, 39> goalieChanges;
    EventTable<ScoreEntry, 39> scores;
    EventTable<PenEntry, 49> pens;

    BlockList playLines;
    std::array<std::vector<PlayEntry>, kPeriodLists> periodPlays;
    std::array<std::vector<LongName>, 2> longNames;
    std::array<std::vector<PlayerMark>, 2> playerMarks;
    std::vector<KeyPlay> keyPlays;

    int32_t rulesPrds() const { return rules[0]; }
    int32_t rulesMinutes() const { return rules[1]; }

    void reset();
    void clearPlays();
    std::string_view teamId(int team) const { return this->team[team].id.view(); }
    std::string_view teamName(int team) const { return this->team[team].name.view(); }
    // The roster slot whose name equals name exactly; nullptr when name is blank or none matches.
    StatLine* findPlayerByName(int team, std::string_view name);
    StatLine* findOrClaimPlayerByUni(int team, std::string_view uni);
    // The player wearing the uniform, claiming nothing; none for a blank uniform.
    const StatLine* findPlayerByUni(int team, std::string_view uni) const;
    // The uniform of the first named slot whose trimmed name equals the trimmed name; "" if none.
    std::string uniByName(int team, std::string_view name) const;
    // The player's name as the file writes it: the one long name recorded with the player's
    // uniform and name as cut, else (none, or two that differ) the name as held.
    std::string_view fullName(int team, const StatLine& line) const;
    // The text of a play entry's line, or nullptr when the entry has no line.
    const char* playText(const PlayEntry& entry) const;

private:
    void readRulesFile();
};

}  // namespace kelvo
