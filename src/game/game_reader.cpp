#include "game/game_reader.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "files/file_checks.h"
#include "files/file_system.h"
#include "game/attribute_values.h"
#include "game/name_match.h"
#include "game/text_encoding.h"
#include "game/text_utils.h"
#include "game/xml_elements.h"

namespace kelvo {

namespace {

// What one element's attributes build up before the element is finished.
struct ElementScratch {
    bool dropped = false;  // no slot for it: its attributes change nothing
    bool officialRecorded = false;
    int32_t lineprdPeriod = -1;  // none until `prd` is read
    PlayEntry play;
    std::string clock = "-";
    int32_t vscore = 0;
    int32_t hscore = 0;
    ScoreEntry* goal = nullptr;
    PenEntry* pen = nullptr;
    GoalieChangeEntry* change = nullptr;
    int changeNumber = 0;
    std::string longName;  // a player's name beyond the roster's field
    PlayerMark mark;
    KeyPlay keyPlay;
};

struct Ctx {
    GameModel& model;
    GameReadState& st;
    ElementScratch s;
};

using StartFn = void (*)(Ctx&);
using AttrFn = void (*)(Ctx&, std::string_view name, std::string_view value);

struct ElementRule {
    std::string_view name;
    StartFn start;   // before the attributes
    AttrFn attr;     // each attribute, in document order
    StartFn finish;  // after the attributes
};

// --- value forms -----------------------------------------------------------------------------

int32_t readInt(std::string_view value) {
    return toInt(value);
}

int side(std::string_view value) {
    return value == "H" ? kHome : kVisitor;
}

// Values for periods 1, 2, ... until the first that cannot be read; a seventh has no period.
void readList7(std::string_view value, PeriodRow& row) {
    for (int period = 1; period <= 7; ++period) {
        int32_t v = 0;
        const std::size_t n = scanInt(value, v);
        if (n == 0) return;
        if (period <= kMaxPeriod) row[period] = v;
        value.remove_prefix(n);
        if (value.empty() || value.front() != ',') return;
        value.remove_prefix(1);
    }
}

int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// --- targets ---------------------------------------------------------------------------------

StatLine* rosterSlot(Ctx& c) {
    if (c.st.curPlayer >= kRosterSlots) return nullptr;
    return &c.model.players[c.st.curTeam][c.st.curPlayer];
}

StatLine* statTarget(Ctx& c) {
    if (c.st.section == Section::kTotals) return &c.model.totals[c.st.curTeam];
    return rosterSlot(c);
}

// The roster player a goal or caution names: the exact name first, as cut to the roster's field,
// then the first named player whose match key is the same ("Jane Doe" for "Doe, Jane").
const StatLine* namedPlayer(GameModel& model, int team, std::string_view name) {
    const std::string_view asHeld = name.substr(0, decltype(StatLine::name)::capacity);
    if (const StatLine* exact = model.findPlayerByName(team, asHeld)) return exact;
    if (isBlank(name)) return nullptr;
    const std::string key = nameMatchKey(name);
    for (const StatLine& line : model.players[team])
        if (!isBlank(line.name.view()) && nameMatchKey(line.name.view()) == key) return &line;
    return nullptr;
}

void storeUniOf(GameModel& model, int team, std::string_view name, FixedText<2>& uni) {
    if (const StatLine* player = namedPlayer(model, team, name)) uni = player->uni.view();
}

// --- game information ------------------------------------------------------------------------

void venueAttr(Ctx& c, std::string_view n, std::string_view v) {
    GameModel& m = c.model;
    if (n == "visid")
        m.team[kVisitor].id = v;
    else if (n == "homeid")
        m.team[kHome].id = v;
    else if (n == "visname")
        m.team[kVisitor].name = m.team[kVisitor].wholeName = v;
    else if (n == "homename")
        m.team[kHome].name = m.team[kHome].wholeName = v;
    else if (n == "date")
        m.venue.date = v;
    else if (n == "location")
        m.venue.location = m.venue.wholeLocation = v;
    else if (n == "start")
        m.venue.start = v;
    else if (n == "attend")
        m.venue.attend = readInt(v);
    else if (n == "gameid")
        m.venue.gameId = v;
}

void officialAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "title") {
        c.s.officialRecorded = v != "Scorer";
    } else if (n == "name" && c.s.officialRecorded) {
        if (c.st.officialsRead < static_cast<int>(c.model.official.size())) {
            c.model.wholeOfficial[c.st.officialsRead] = v;
            c.model.official[c.st.officialsRead++] = v;
        }
    }
}

void noteAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "text" && c.st.notesRead < static_cast<int>(c.model.note.size())) {
        c.model.wholeNote[c.st.notesRead] = v;
        c.model.note[c.st.notesRead++] = v;
    }
}

void rulesAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "prds")
        c.model.rules[0] = c.model.filePrds = readInt(v);
    else if (n == "minutes")
        c.model.rules[1] = c.model.fileMinutes = readInt(v);
    else if (n == "minutesot")
        c.model.fileMinutesOt = readInt(v);
}

void showStart(Ctx& c) {
    c.model.showFouls = 1;
    c.model.showFhk = 0;
}

void showAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "fouls")
        c.model.showFouls = readInt(v);
    else if (n == "fhk")
        c.model.showFhk = readInt(v);
}

void statusAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "period")
        c.model.statusPeriod = readInt(v);
    else if (n == "clock")
        c.model.statusClock = v;
    else if (n == "complete")
        c.model.statusComplete = v;
}

// --- teams -----------------------------------------------------------------------------------

void teamStart(Ctx& c) {
    c.st.section = Section::kTeam;
}

void teamAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "vh") {
        const char first = v.empty() ? '\0' : v.front();
        c.st.curTeam = first == 'V' ? kVisitor : kHome;
        c.st.curPlayer = 0;
        c.model.team[c.st.curTeam].vh = first;
        return;
    }
    TeamHeader& header = c.model.team[c.st.curTeam];
    if (n == "id")
        header.id = v;
    else if (n == "name")
        header.name = header.wholeName = v;
    else if (n == "record")
        header.record = v;
}

void linescoreAttr(Ctx& c, std::string_view n, std::string_view v) {
    TeamPeriods& rows = c.model.periods[c.st.curTeam];
    if (n == "line") {
        readList7(v, rows.goals);
    } else if (n == "shotline") {
        readList7(v, rows.shots);
    } else if (n == "score") {
        rows.goals[0] = readInt(v);
    } else if (n == "shots") {
        rows.shots[0] = readInt(v);
    } else if (n == "periods") {
        const int32_t periods = std::max(readInt(v), 1);
        c.model.statusPeriod = periods;
        c.model.periodCount = periods;
    }
}

struct LineprdRow {
    std::string_view attribute;
    PeriodRow TeamPeriods::*row;
    bool TeamPeriods::*written;  // null for the categories every file keeps
};

constexpr LineprdRow kLineprdRows[] = {
    {"score", &TeamPeriods::goals, nullptr},
    {"shots", &TeamPeriods::shots, nullptr},
    {"saves", &TeamPeriods::saves, nullptr},
    {"fouls", &TeamPeriods::fouls, &TeamPeriods::foulsWritten},
    {"corners", &TeamPeriods::corners, &TeamPeriods::cornersWritten},
    {"offsides", &TeamPeriods::offsides, &TeamPeriods::offsidesWritten},
};

void lineprdAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "prd") {
        c.s.lineprdPeriod = readInt(v);
        return;
    }
    const int32_t p = c.s.lineprdPeriod;
    if (p < 1 || p > kMaxPeriod) return;
    for (const LineprdRow& category : kLineprdRows) {
        if (n != category.attribute) continue;
        TeamPeriods& periods = c.model.periods[c.st.curTeam];
        if (category.written != nullptr) periods.*category.written = true;
        PeriodRow& row = periods.*category.row;
        const int32_t value = readInt(v);
        row[p] = value;
        row[0] = p == 1 ? value : wrappingAdd(row[0], value);
    }
}

void totalsStart(Ctx& c) {
    c.st.section = Section::kTotals;
}

void playerStart(Ctx& c) {
    c.st.section = Section::kPlayer;
}

void playerAttr(Ctx& c, std::string_view n, std::string_view v) {
    StatLine* slot = rosterSlot(c);
    if (slot == nullptr) return;
    if (n == "uni")
        slot->uni = v;
    else if (n == "name")
        slot->name = v;
    else if (n == "gp")
        slot->gp = static_cast<uint8_t>(readInt(v));
    else if (n == "gs")
        c.s.mark.starter = readInt(v) != 0 ? 1 : 0;
    else if (n == "pos")
        c.s.mark.position = v;
    if (n == "name") c.s.longName = v.size() > decltype(StatLine::name)::capacity ? v : "";
}

// A name cut to the roster's field is kept whole beside it, found by the uniform and the name as
// cut, which the pages may reorder.
void playerFinish(Ctx& c) {
    const StatLine* slot = rosterSlot(c);
    if (slot == nullptr) return;
    c.s.mark.uni = slot->uni.view();
    c.s.mark.name = slot->name.view();
    c.model.playerMarks[c.st.curTeam].push_back(std::move(c.s.mark));
    if (c.s.longName.empty()) return;
    c.model.longNames[c.st.curTeam].push_back({slot->uni, slot->name, std::move(c.s.longName)});
}

// --- statistics elements ---------------------------------------------------------------------

struct StatAttr {
    std::string_view name;
    Stat stat;
};

constexpr StatAttr kShotsAttrs[] = {{"g", kShotsG},     {"a", kShotsA},   {"sh", kShotsSh},
                                    {"sog", kShotsSog}, {"ps", kShotsPs}, {"psatt", kShotsPsatt}};
constexpr StatAttr kGoaltypeAttrs[] = {
    {"gw", kGoaltypeGw}, {"ua", kGoaltypeUa},   {"fg", kGoaltypeFg}, {"ot", kGoaltypeOt},
    {"en", kGoaltypeEn}, {"hat", kGoaltypeHat}, {"gt", kGoaltypeGt}, {"so", kGoaltypeSo}};
constexpr StatAttr kPenaltyAttrs[] = {{"count", kPenaltyCount},
                                      {"red", kPenaltyRed},
                                      {"yellow", kPenaltyYellow},
                                      {"green", kPenaltyGreen},
                                      {"fouls", kPenaltyFouls}};
constexpr StatAttr kMiscAttrs[] = {{"dsave", kMiscDsave}};
constexpr StatAttr kGoalieIntAttrs[] = {{"ga", kGoalieGa},
                                        {"saves", kGoalieSaves},
                                        {"sho", kGoalieSho},
                                        {"pen", kGoaliePen},
                                        {"sog", kGoalieSog}};
constexpr StatAttr kGoalieFlagAttrs[] = {
    {"win", kGoalieWin}, {"loss", kGoalieLoss}, {"tie", kGoalieTie}};

bool readStatAttr(std::span<const StatAttr> table, StatLine& line, std::string_view n,
                  std::string_view v) {
    for (const StatAttr& entry : table) {
        if (n == entry.name) {
            line[entry.stat] = readInt(v);
            return true;
        }
    }
    return false;
}

template <const auto& Table>
void statAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (StatLine* line = statTarget(c)) readStatAttr(Table, *line, n, v);
}

void goalieAttr(Ctx& c, std::string_view n, std::string_view v) {
    StatLine* line = statTarget(c);
    if (line == nullptr || readStatAttr(kGoalieIntAttrs, *line, n, v)) return;
    if (n == "minutes") {
        const Clock clock = readClock(v);
        (*line)[kGoalieMinutes] = clock.minutes;
        (*line)[kGoalieSeconds] = clock.seconds;
    } else if (n == "savebyprd") {
        readSavesByPeriod(v, *line);
    } else {
        // The attribute's presence is what counts: records such as "1-0-0" occur.
        for (const StatAttr& flag : kGoalieFlagAttrs)
            if (n == flag.name) (*line)[flag.stat] = 1;
    }
}

// --- goals, cautions, goalie changes ---------------------------------------------------------

void goalieChangeStart(Ctx& c) {
    c.s.change = c.model.goalieChanges.add();
    c.s.changeNumber = c.model.goalieChanges.count();
    c.s.dropped = c.s.change == nullptr;
}

void goalieChangeAttr(Ctx& c, std::string_view n, std::string_view v) {
    GoalieChangeEntry& entry = *c.s.change;
    if (n == "vh") {
        entry.vh = side(v);
    } else if (n == "prd") {
        entry.prd = readInt(v);
    } else if (n == "time") {
        entry.time = readClock(v);
    } else if (n == "uni") {
        entry.uni = v;
        StatLine* goalie = c.model.findOrClaimPlayerByUni(entry.vh, v);
        if (goalie != nullptr && (*goalie)[kGoalieOrder] == 0)
            (*goalie)[kGoalieOrder] = c.s.changeNumber;
    }
}

void storeNamed(GameModel& model, int team, std::string_view name, FixedText<2>& uni,
                FixedText<20>& asGiven, std::string& whole) {
    storeUniOf(model, team, name, uni);
    asGiven = whole = name;
}

void goalStart(Ctx& c) {
    c.s.goal = c.model.scores.add();
    c.s.dropped = c.s.goal == nullptr;
}

void goalAttr(Ctx& c, std::string_view n, std::string_view v) {
    ScoreEntry& goal = *c.s.goal;
    if (n == "vh")
        goal.vh = side(v);
    else if (n == "prd")
        goal.prd = readInt(v);
    else if (n == "time")
        goal.time = readClock(v);
    else if (n == "name")
        storeNamed(c.model, goal.vh, v, goal.scorerUni, goal.scorerName, goal.wholeScorerName);
    else if (n == "assist1")
        storeNamed(c.model, goal.vh, v, goal.assist1Uni, goal.assist1Name, goal.wholeAssist1Name);
    else if (n == "assist2")
        storeNamed(c.model, goal.vh, v, goal.assist2Uni, goal.assist2Name, goal.wholeAssist2Name);
    else if (n == "type" && v == "PS")
        goal.type |= kScoreTypePs;
    else if (n == "type" && v == "SO")
        goal.type |= kScoreTypeSo;
    else if (n == "seasong")
        goal.seasong = readInt(v);
    else if (n == "seasona1")
        goal.seasona1 = readInt(v);
    else if (n == "seasona2")
        goal.seasona2 = readInt(v);
    else if (n == "desc")
        goal.desc = goal.wholeDesc = v;
}

void penStart(Ctx& c) {
    c.s.pen = c.model.pens.add();
    c.s.dropped = c.s.pen == nullptr;
}

constexpr std::pair<std::string_view, int32_t> kCardTypes[] = {
    {"RED", kPenRed}, {"YELLOW", kPenYellow}, {"GREEN", kPenGreen}};

void penAttr(Ctx& c, std::string_view n, std::string_view v) {
    PenEntry& pen = *c.s.pen;
    if (n == "vh") {
        pen.vh = side(v);
    } else if (n == "prd") {
        pen.prd = readInt(v);
    } else if (n == "time") {
        pen.time = readClock(v);
    } else if (n == "name") {
        storeUniOf(c.model, pen.vh, v, pen.uni);
        pen.name = pen.wholeName = v;
    } else if (n == "type") {
        for (const auto& [word, bit] : kCardTypes)
            if (v == word) pen.type |= bit;
    }
}

// --- play-by-play ----------------------------------------------------------------------------

void playsStart(Ctx& c) {
    c.st.section = Section::kPlays;
}

void periodStart(Ctx& c) {
    c.st.section = Section::kPeriod;
}

void periodAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "number") c.st.curPeriod = readInt(v);
}

void appendLine(Ctx& c, std::string_view text) {
    c.model.playLines.addText(text);
    c.s.play.line = c.st.linesAdded++;
}

// An entry outside the periods 0 to 6 has no list: it adds neither entry nor line.
void entryStart(Ctx& c, char kind) {
    c.s.play.kind = kind;
    c.s.dropped = c.st.curPeriod < 0 || c.st.curPeriod >= kPeriodLists;
}

PlayAction playAction(std::string_view action) {
    if (action == "GOAL") return PlayAction::kGoal;
    if (action == "SHOT") return PlayAction::kShot;
    if (action == "YC" || action == "RC" || action == "GC") return PlayAction::kCard;
    return PlayAction::kOther;
}

void playStart(Ctx& c) {
    entryStart(c, 'p');
    c.model.lastPlayAction = "";
    c.model.lastPlayPeriod = c.st.curPeriod;
    c.s.keyPlay.period = c.st.curPeriod;
}

void playAttr(Ctx& c, std::string_view n, std::string_view v) {
    PlayEntry& play = c.s.play;
    if (n == "clock") {
        c.s.clock = v;
    } else if (n == "action") {
        c.model.lastPlayAction = v;
        c.s.keyPlay.action = v;
        if (v == "GOAL") play.highlight = true;
        if (v == "MSG") play.kind = 'c';
        play.action = playAction(v);
    } else if (n == "vh") {
        play.vh = side(v);
    } else if (n == "text") {
        if (!v.empty() && v.front() == '*') {
            play.highlight = true;
            v.remove_prefix(1);
        }
        c.s.keyPlay.text = v;
        if (play.kind == 'c') return appendLine(c, v);
        std::string line = c.s.clock;
        if (line.size() < 6) line.resize(6, ' ');
        line += ' ';
        line += v;
        appendLine(c, line);
    }
}

void entryFinish(Ctx& c) {
    c.model.periodPlays[c.st.curPeriod].push_back(c.s.play);
}

// The plays the line-ups and the timeline read; their texts are kept whole beside the lines.
constexpr std::string_view kKeyPlayActions[] = {"FOR", "PC", "PS", "SUB"};

void keepKeyPlay(Ctx& c) {
    KeyPlay& play = c.s.keyPlay;
    if (std::ranges::find(kKeyPlayActions, play.action) == std::end(kKeyPlayActions)) return;
    play.vh = c.s.play.vh;
    if (c.s.clock != "-") play.clock = c.s.clock;
    c.model.keyPlays.push_back(std::move(play));
}

void playFinish(Ctx& c) {
    keepKeyPlay(c);
    entryFinish(c);
}

void commentStart(Ctx& c) {
    entryStart(c, 'c');
}

void commentAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "text") appendLine(c, v);
}

void currentScoreAttr(Ctx& c, std::string_view n, std::string_view v) {
    if (n == "vscore")
        c.s.vscore = readInt(v);
    else if (n == "hscore")
        c.s.hscore = readInt(v);
}

// The leading team first; the home team first on equal scores.
void currentScoreFinish(Ctx& c) {
    const bool homeFirst = c.s.hscore >= c.s.vscore;
    const int first = homeFirst ? kHome : kVisitor;
    const int second = homeFirst ? kVisitor : kHome;
    const int32_t firstScore = homeFirst ? c.s.hscore : c.s.vscore;
    const int32_t secondScore = homeFirst ? c.s.vscore : c.s.hscore;
    std::string line(c.model.teamName(first));
    line += ' ' + std::to_string(firstScore) + ", ";
    line += c.model.teamName(second);
    line += ' ' + std::to_string(secondScore);
    appendLine(c, line);
    entryFinish(c);
}

// --- the element table -----------------------------------------------------------------------

// Sorted by name. Names not here (the containers "officials", "scores", "penalties",
// "goaliechanges", "stars", the goalie's "savesbyprd", and "sogame" and "star") are ignored.
constexpr ElementRule kElements[] = {
    {"comment", commentStart, commentAttr, entryFinish},
    {"currentscore", commentStart, currentScoreAttr, currentScoreFinish},
    {"goalie", nullptr, goalieAttr, nullptr},
    {"goaliechange", goalieChangeStart, goalieChangeAttr, nullptr},
    {"goaltype", nullptr, statAttr<kGoaltypeAttrs>, nullptr},
    {"lineprd", nullptr, lineprdAttr, nullptr},
    {"linescore", nullptr, linescoreAttr, nullptr},
    {"misc", nullptr, statAttr<kMiscAttrs>, nullptr},
    {"note", nullptr, noteAttr, nullptr},
    {"official", nullptr, officialAttr, nullptr},
    {"pen", penStart, penAttr, nullptr},
    {"penalty", nullptr, statAttr<kPenaltyAttrs>, nullptr},
    {"period", periodStart, periodAttr, nullptr},
    {"play", playStart, playAttr, playFinish},
    {"player", playerStart, playerAttr, playerFinish},
    {"plays", playsStart, nullptr, nullptr},
    {"rules", nullptr, rulesAttr, nullptr},
    {"score", goalStart, goalAttr, nullptr},
    {"shots", nullptr, statAttr<kShotsAttrs>, nullptr},
    {"show", showStart, showAttr, nullptr},
    {"status", nullptr, statusAttr, nullptr},
    {"team", teamStart, teamAttr, nullptr},
    {"totals", totalsStart, nullptr, nullptr},
    {"venue", nullptr, venueAttr, nullptr},
};
static_assert(sortedByName(kElements));

// Names compared as the readers match them, in any case.
bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Nothing but blanks follows the last tag, and that tag ends the root element "sogame".
bool endsWithRootEndTag(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos || text[last] != '>') return false;
    const std::size_t open = text.rfind("</", last);
    if (open == std::string_view::npos) return false;
    std::string_view tag = text.substr(open + 2, last - open - 2);
    tag = tag.substr(0, tag.find_last_not_of(" \t\r\n") + 1);
    return LowerName(tag) == "sogame";
}

}  // namespace

GameReader::GameReader(GameModel& model, std::string workCopyPath)
    : model_(model), workCopyPath_(std::move(workCopyPath)) {}

// The file is read once and its bytes are both parsed and left as the work copy. When the copy
// cannot be written the game is still read from the bytes of the source, never from an older
// copy, so a stale game is never shown as current.
LoadResult GameReader::loadGame(const std::string& path) {
    complete_ = false;
    model_.reset();
    sourcePath_ = path;
    LoadResult result;
    if (!fileExists(path)) return result;
    std::string bytes;
    const ReadResult read = readWholeFile(path, bytes, &result.reason);
    if (read && !workCopyPath_.empty()) overwriteFile(workCopyPath_, bytes);
    model_.clearPlays();
    state_ = GameReadState{};
    if (!read) {
        const bool tooLarge = read.status == ReadResult::Status::kTooLarge;
        result.status = tooLarge ? LoadResult::Status::kTooLarge : LoadResult::Status::kUnreadable;
        return result;
    }
    // Taken before the scan, which gives the bytes back as it passes them.
    result.contentHash = std::hash<std::string_view>{}(bytes);
    result.offset = bytes.size();
    const bool endsWell = endsWithRootEndTag(bytes);
    model_.encoding = textEncodingOf(bytes);
    scanGame(bytes);
    result.status = complete_ ? LoadResult::Status::kComplete : LoadResult::Status::kIncomplete;
    // A file overwritten in place can hold the head of one version and the tail of the other,
    // which ends with the root's end tag too: only a file well formed to its end is complete.
    if (complete_ && (malformed_ || !endsWell)) result.status = LoadResult::Status::kMalformed;
    return result;
}

// The file is scanned as it stands: values are read as if every line ended with CR LF, the form
// the model holds, without a second copy of the file in that form.
void GameReader::scanGame(std::string& bytes) {
    open_.clear();
    rootEnded_ = false;
    malformed_ = false;
    goalList_ = false;
    mendLineEnds_ = loneLineEnds(bytes) > 0;
    scanned_ = &bytes;
    keptFrom_ = 0;
    scanXml(bytes, *this);
    scanned_ = nullptr;
}

void GameReader::passed(const char* position) {
    if (scanned_ == nullptr) return;
    const auto at = static_cast<std::size_t>(position - scanned_->data());
    if (at <= keptFrom_) return;
    releaseBufferPages(scanned_->data() + keptFrom_, at - keptFrom_);
    keptFrom_ = at;
}

std::string LoadResult::description() const {
    switch (status) {
        case Status::kComplete:
            return "complete";
        case Status::kIncomplete:
            return "incomplete: the file ends at byte " + std::to_string(offset);
        case Status::kNotFound:
            return "not found";
        case Status::kUnreadable:
            return "unreadable: " + reason;
        case Status::kTooLarge:
            return "too large: over 64 MB";
        case Status::kMalformed:
            return "not well formed: its tags do not close in order up to its end";
    }
    return {};
}

std::string tooLargeMessage(const std::string& path) {
    return "The game file is too large: " + path + " (over 64 MB)";
}

void GameReader::noteTagAfterRoot() {
    if (rootEnded_) malformed_ = true;
}

void GameReader::noteGoalList(std::string_view name) {
    if (sameName(name, "scores")) goalList_ = true;
}

void GameReader::beginElement(std::string_view name, XmlAttributes attributes) {
    noteTagAfterRoot();
    noteGoalList(name);
    open_.emplace_back(name);
    readElement(name, attributes);
}

void GameReader::readElement(std::string_view name, XmlAttributes attributes) {
    const ElementRule* rule = findElement(kElements, LowerName(name));
    if (rule == nullptr) return;
    Ctx c{model_, state_, {}};
    if (rule->start != nullptr) rule->start(c);
    if (c.s.dropped) return;
    if (rule->attr != nullptr) {
        forEachAttribute(readableAttributes(attributes),
                         [&](std::string_view attributeName, std::string_view value) {
                             rule->attr(c, attributeName, value);
                         });
    }
    if (rule->finish != nullptr) rule->finish(c);
}

// Values over several lines have their line ends mended to CR LF, then go through the rewriter
// when there is one.
XmlAttributes GameReader::readableAttributes(XmlAttributes attributes) {
    const auto lone = [](const XmlAttribute& a) { return loneLineEnds(a.value) > 0; };
    const bool mend = mendLineEnds_ && std::any_of(attributes.begin(), attributes.end(), lone);
    if (!mend && rewriter_ == nullptr) return attributes;
    mendedAttributes_.assign(attributes.begin(), attributes.end());
    mendedValues_.resize(attributes.size());
    rewrittenValues_.resize(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        std::string_view& value = mendedAttributes_[i].value;
        if (mend) value = asCrLfLines(value, mendedValues_[i]);
        if (rewriter_ != nullptr) value = rewriter_->rewrite(value, rewrittenValues_[i]);
    }
    return mendedAttributes_;
}

void GameReader::emptyElement(std::string_view name, XmlAttributes attributes) {
    noteTagAfterRoot();
    noteGoalList(name);
    readElement(name, attributes);
}

void GameReader::endElement(std::string_view name) {
    noteTagAfterRoot();
    if (open_.empty() || !sameName(open_.back(), name)) malformed_ = true;
    if (!open_.empty()) open_.pop_back();
    if (open_.empty()) rootEnded_ = true;
    const LowerName lower(name);
    if (lower == "player") {
        state_.section = Section::kNone;
        ++state_.curPlayer;
    } else if (lower == "team" || lower == "totals" || lower == "plays" || lower == "period") {
        state_.section = Section::kNone;
    } else if (lower == "sogame") {
        complete_ = true;
    }
}

}  // namespace kelvo
