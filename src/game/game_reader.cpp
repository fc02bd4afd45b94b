/*
 * Loads one game file into the GameModel. loadGame reads the whole file, writes it to the work
 * copy, resets the model and hashes the bytes, then scanGame hands them to scanXml with this
 * reader as the handler of each tag. beginElement, emptyElement and endElement keep a stack of
 * open names to judge whether the file is well formed, and pass each element to readElement, which
 * looks up its lowercased name in kElements and runs that rule's start, attribute and finish
 * functions. Those functions share the GameReadState (section, team, player slot, period and
 * running counters) across elements, and an ElementScratch that lives for a single element.
 * Attribute order matters: a team's or entry's `vh` must come before the attributes that use it.
 */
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
    // Set by a start function when the event table is full or the period has no list; readElement
    // then skips the attribute and finish functions.
    bool dropped = false;  // no slot for it: its attributes change nothing
    bool officialRecorded = false;
    // An attribute read before `prd` meets -1, fails the 1 to 6 check in lineprdAttr and is
    // ignored.
    int32_t lineprdPeriod = -1;  // none until `prd` is read
    PlayEntry play;
    // "-" stands for no clock: keepKeyPlay keeps no clock for it, while playAttr still pads it to
    // six columns in the line text.
    std::string clock = "-";
    int32_t vscore = 0;
    int32_t hscore = 0;
    // The goal, pen and change pointers aim into the model's event tables; readElement runs no
    // attribute function when the start function found the table full.
    ScoreEntry* goal = nullptr;
    PenEntry* pen = nullptr;
    GoalieChangeEntry* change = nullptr;
    // The change's number in goalieChanges, 1 for the first, which becomes the goalie's order.
    int changeNumber = 0;
    std::string longName;  // a player's name beyond the roster's field
    // Filled by playerAttr and moved into playerMarks by playerFinish.
    PlayerMark mark;
    KeyPlay keyPlay;
};

// A fresh ElementScratch is built for each element, so only the GameReadState carries values from
// one element to the next.
struct ReadContext {
    GameModel& model;
    GameReadState& state;
    ElementScratch element;
};

using StartFn = void (*)(ReadContext&);
using AttrFn = void (*)(ReadContext&, std::string_view name, std::string_view value);

// Any of the three functions may be null, and readElement then skips that step.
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

// Anything but exactly "H", the empty value included, counts as the visitor.
int side(std::string_view value) {
    return value == "H" ? kHome : kVisitor;
}

// Values for periods 1, 2, ... until the first that cannot be read; a seventh has no period.
void readList7(std::string_view value, PeriodRow& row) {
    for (int period = 1; period <= 7; ++period) {
        int32_t v = 0;
        const std::size_t n = scanInt(value, v);
        if (n == 0) return;
        // A seventh value is read, so the loop can move past it, but only periods 1 to 6 have a
        // cell.
        if (period <= kMaxPeriod) row[period] = v;
        value.remove_prefix(n);
        // A value not followed by a comma ends the list, so "2;1" yields only period 1.
        if (value.empty() || value.front() != ',') return;
        value.remove_prefix(1);
    }
}

// The sum wraps modulo 2^32 through unsigned arithmetic instead of overflowing a signed int.
int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// --- targets ---------------------------------------------------------------------------------

StatLine* rosterSlot(ReadContext& read) {
    // Players beyond the fiftieth slot have no target, so their attributes change nothing.
    if (read.state.curPlayer >= kRosterSlots) return nullptr;
    return &read.model.players[read.state.curTeam][read.state.curPlayer];
}

// In the totals section statistics go to the team's totals line; in any other section they go to
// the current roster slot.
StatLine* statTarget(ReadContext& read) {
    if (read.state.section == Section::kTotals) return &read.model.totals[read.state.curTeam];
    return rosterSlot(read);
}

// The roster player a goal or caution names: the exact name first, as cut to the roster's field,
// then the first named player whose match key is the same ("Jane Doe" for "Doe, Jane").
const StatLine* namedPlayer(GameModel& model, int team, std::string_view name) {
    // Cut to the name field's capacity, so a long name from the file can still equal the cut name
    // held in a slot.
    const std::string_view asHeld = name.substr(0, decltype(StatLine::name)::capacity);
    if (const StatLine* exact = model.findPlayerByName(team, asHeld)) return exact;
    // A blank name stops here, so it never matches by key.
    if (isBlank(name)) return nullptr;
    const std::string key = nameMatchKey(name);
    // Slots are tried in roster order and the first key match wins; blank slots are skipped.
    for (const StatLine& line : model.players[team])
        if (!isBlank(line.name.view()) && nameMatchKey(line.name.view()) == key) return &line;
    return nullptr;
}

void storeUniOf(GameModel& model, int team, std::string_view name, FixedText<2>& uni) {
    // When no player is found the uniform is left as it was.
    if (const StatLine* player = namedPlayer(model, team, name)) uni = player->uni.view();
}

// --- game information ------------------------------------------------------------------------

void venueAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    GameModel& m = read.model;
    if (attribute == "visid")
        m.team[kVisitor].id = value;
    else if (attribute == "homeid")
        m.team[kHome].id = value;
    else if (attribute == "visname")
        m.team[kVisitor].name = m.team[kVisitor].wholeName = value;
    else if (attribute == "homename")
        m.team[kHome].name = m.team[kHome].wholeName = value;
    else if (attribute == "date")
        m.venue.date = value;
    else if (attribute == "location")
        m.venue.location = m.venue.wholeLocation = value;
    else if (attribute == "start")
        m.venue.start = value;
    else if (attribute == "attend")
        m.venue.attend = readInt(value);
    else if (attribute == "gameid")
        m.venue.gameId = value;
}

void officialAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "title") {
        // Only a title attribute turns recording on, so an official with no title, or with the
        // name given before the title, is not recorded; the title "Scorer" is never recorded.
        read.element.officialRecorded = value != "Scorer";
    } else if (attribute == "name" && read.element.officialRecorded) {
        // officialsRead lives in the state across elements; at most six officials are kept and
        // later ones are dropped.
        if (read.state.officialsRead < static_cast<int>(read.model.official.size())) {
            read.model.wholeOfficial[read.state.officialsRead] = value;
            read.model.official[read.state.officialsRead++] = value;
        }
    }
}

void noteAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    // At most four notes are kept, counted across elements in the state.
    if (attribute == "text" && read.state.notesRead < static_cast<int>(read.model.note.size())) {
        read.model.wholeNote[read.state.notesRead] = value;
        read.model.note[read.state.notesRead++] = value;
    }
}

void rulesAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    // prds and minutes overwrite the defaults in rules[] as well as the file's own copies;
    // minutesot goes only to the file field.
    if (attribute == "prds")
        read.model.rules[0] = read.model.filePrds = readInt(value);
    else if (attribute == "minutes")
        read.model.rules[1] = read.model.fileMinutes = readInt(value);
    else if (attribute == "minutesot")
        read.model.fileMinutesOt = readInt(value);
}

void showStart(ReadContext& read) {
    // Reset to these defaults before the attributes, so a show element without `fouls` leaves
    // showFouls at 1.
    read.model.showFouls = 1;
    read.model.showFhk = 0;
}

void showAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "fouls")
        read.model.showFouls = readInt(value);
    else if (attribute == "fhk")
        read.model.showFhk = readInt(value);
}

void statusAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "period")
        read.model.statusPeriod = readInt(value);
    else if (attribute == "clock")
        read.model.statusClock = value;
    else if (attribute == "complete")
        read.model.statusComplete = value;
}

// --- teams -----------------------------------------------------------------------------------

void teamStart(ReadContext& read) {
    read.state.section = Section::kTeam;
}

void teamAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    // `vh` picks the team and restarts the player slot at 0; any first letter but 'V', none
    // included, means home. Attributes before `vh` go to the previous team.
    if (attribute == "vh") {
        const char first = value.empty() ? '\0' : value.front();
        read.state.curTeam = first == 'V' ? kVisitor : kHome;
        read.state.curPlayer = 0;
        read.model.team[read.state.curTeam].vh = first;
        return;
    }
    TeamHeader& header = read.model.team[read.state.curTeam];
    if (attribute == "id")
        header.id = value;
    else if (attribute == "name")
        header.name = header.wholeName = value;
    else if (attribute == "record")
        header.record = value;
}

void linescoreAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    TeamPeriods& rows = read.model.periods[read.state.curTeam];
    if (attribute == "line") {
        readList7(value, rows.goals);
    } else if (attribute == "shotline") {
        readList7(value, rows.shots);
    } else if (attribute == "score") {
        // The `score` and `shots` totals overwrite row[0], whatever the lists before set.
        rows.goals[0] = readInt(value);
    } else if (attribute == "shots") {
        rows.shots[0] = readInt(value);
    } else if (attribute == "periods") {
        // A period count below 1 is raised to 1, and it sets both the status period and the period
        // count.
        const int32_t periods = std::max(readInt(value), 1);
        read.model.statusPeriod = periods;
        read.model.periodCount = periods;
    }
}

// One linescore-by-period category: its attribute name, the row it fills, and the flag that
// records the file writes it.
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

void lineprdAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "prd") {
        read.element.lineprdPeriod = readInt(value);
        return;
    }
    const int32_t p = read.element.lineprdPeriod;
    // Periods outside 1 to 6 are ignored, and so is every value read before `prd`.
    if (p < 1 || p > kMaxPeriod) return;
    for (const LineprdRow& category : kLineprdRows) {
        if (attribute != category.attribute) continue;
        TeamPeriods& periods = read.model.periods[read.state.curTeam];
        // Marks the category as written even when its figure is 0, which is what tells a kept 0
        // from a category the file never writes.
        if (category.written != nullptr) periods.*category.written = true;
        PeriodRow& row = periods.*category.row;
        const int32_t figure = readInt(value);
        row[p] = figure;
        // Period 1 restarts the total, later periods add to it: goals 2 in period 1 then 1 in
        // period 2 give row[0] 2 then 3. A period-1 element read after period 2 would wipe the
        // earlier sum.
        row[0] = p == 1 ? figure : wrappingAdd(row[0], figure);
    }
}

void totalsStart(ReadContext& read) {
    read.state.section = Section::kTotals;
}

void playerStart(ReadContext& read) {
    read.state.section = Section::kPlayer;
}

void playerAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    StatLine* slot = rosterSlot(read);
    // Past the fiftieth player nothing is stored, not even the mark.
    if (slot == nullptr) return;
    if (attribute == "uni")
        slot->uni = value;
    else if (attribute == "name")
        slot->name = value;
    else if (attribute == "gp")
        slot->gp = static_cast<uint8_t>(readInt(value));
    else if (attribute == "gs")
        read.element.mark.starter = readInt(value) != 0 ? 1 : 0;
    else if (attribute == "pos")
        read.element.mark.position = value;
    // Only a name longer than the field is kept whole; a shorter name clears it, and the last
    // `name` attribute wins.
    if (attribute == "name")
        read.element.longName = value.size() > decltype(StatLine::name)::capacity ? value : "";
}

// A name cut to the roster's field is kept whole beside it, found by the uniform and the name as
// cut, which the pages may reorder.
void playerFinish(ReadContext& read) {
    const StatLine* slot = rosterSlot(read);
    if (slot == nullptr) return;
    // Taken from the slot after every attribute, so the mark holds the uniform and the name as
    // cut.
    read.element.mark.uni = slot->uni.view();
    read.element.mark.name = slot->name.view();
    read.model.playerMarks[read.state.curTeam].push_back(std::move(read.element.mark));
    if (read.element.longName.empty()) return;
    // The entry pairs the uniform and cut name with the whole name, which fullName later looks up.
    read.model.longNames[read.state.curTeam].push_back(
        {slot->uni, slot->name, std::move(read.element.longName)});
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

// Returns true when the attribute is in the table, so a caller can try other forms only for
// attributes the table lacks.
bool readStatAttr(std::span<const StatAttr> table, StatLine& line, std::string_view attribute,
                  std::string_view value) {
    for (const StatAttr& entry : table) {
        if (attribute == entry.name) {
            line[entry.stat] = readInt(value);
            return true;
        }
    }
    return false;
}

// One attribute function is made per table, so kElements can name each table's reader directly.
template <const auto& Table>
void statAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (StatLine* line = statTarget(read)) readStatAttr(Table, *line, attribute, value);
}

void goalieAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    StatLine* line = statTarget(read);
    // Plain counters come first; minutes, savebyprd and the win, loss and tie flags are tried only
    // when none matches.
    if (line == nullptr || readStatAttr(kGoalieIntAttrs, *line, attribute, value)) return;
    if (attribute == "minutes") {
        // The clock's minutes and seconds land in two adjacent counters.
        const Clock clock = readClock(value);
        (*line)[kGoalieMinutes] = clock.minutes;
        (*line)[kGoalieSeconds] = clock.seconds;
    } else if (attribute == "savebyprd") {
        readSavesByPeriod(value, *line);
    } else {
        // The attribute's presence is what counts: records such as "1-0-0" occur.
        for (const StatAttr& flag : kGoalieFlagAttrs)
            if (attribute == flag.name) (*line)[flag.stat] = 1;
    }
}

// --- goals, cautions, goalie changes ---------------------------------------------------------

void goalieChangeStart(ReadContext& read) {
    // add() returns null once 39 changes are stored; the count is read after it, so it is the new
    // entry's number.
    read.element.change = read.model.goalieChanges.add();
    read.element.changeNumber = read.model.goalieChanges.count();
    read.element.dropped = read.element.change == nullptr;
}

void goalieChangeAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    // Never null here, because readElement stops after a start that left the element dropped.
    GoalieChangeEntry& entry = *read.element.change;
    if (attribute == "vh") {
        entry.vh = side(value);
    } else if (attribute == "prd") {
        entry.prd = readInt(value);
    } else if (attribute == "time") {
        entry.time = readClock(value);
    } else if (attribute == "uni") {
        entry.uni = value;
        // The lookup uses entry.vh, so `vh` must come before `uni`. The order is set once: the
        // first change naming the goalie gives its number, and later changes leave it.
        StatLine* goalie = read.model.findOrClaimPlayerByUni(entry.vh, value);
        if (goalie != nullptr && (*goalie)[kGoalieOrder] == 0)
            (*goalie)[kGoalieOrder] = read.element.changeNumber;
    }
}

void storeNamed(GameModel& model, int team, std::string_view name, FixedText<2>& uni,
                FixedText<20>& asGiven, std::string& whole) {
    // The uniform is found from the name as given; the name is also stored both cut and whole for
    // a scorer missing from the roster.
    storeUniOf(model, team, name, uni);
    asGiven = whole = name;
}

void goalStart(ReadContext& read) {
    // At most 39 goals are kept; later goals are dropped along with their attributes.
    read.element.goal = read.model.scores.add();
    read.element.dropped = read.element.goal == nullptr;
}

void goalAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    ScoreEntry& goal = *read.element.goal;
    // Names are looked up in goal.vh's roster, so `vh` must come first or the visitor's roster is
    // searched.
    if (attribute == "vh")
        goal.vh = side(value);
    else if (attribute == "prd")
        goal.prd = readInt(value);
    else if (attribute == "time")
        goal.time = readClock(value);
    else if (attribute == "name")
        storeNamed(read.model, goal.vh, value, goal.scorerUni, goal.scorerName,
                   goal.wholeScorerName);
    else if (attribute == "assist1")
        storeNamed(read.model, goal.vh, value, goal.assist1Uni, goal.assist1Name,
                   goal.wholeAssist1Name);
    else if (attribute == "assist2")
        storeNamed(read.model, goal.vh, value, goal.assist2Uni, goal.assist2Name,
                   goal.wholeAssist2Name);
    else if (attribute == "type" && value == "PS")
        goal.type |= kScoreTypePs;
    else if (attribute == "type" && value == "SO")
        goal.type |= kScoreTypeSo;
    else if (attribute == "seasong")
        goal.seasong = readInt(value);
    else if (attribute == "seasona1")
        goal.seasona1 = readInt(value);
    else if (attribute == "seasona2")
        goal.seasona2 = readInt(value);
    else if (attribute == "desc")
        goal.desc = goal.wholeDesc = value;
}

void penStart(ReadContext& read) {
    // At most 49 cautions are kept; later ones are dropped.
    read.element.pen = read.model.pens.add();
    read.element.dropped = read.element.pen == nullptr;
}

constexpr std::pair<std::string_view, int32_t> kCardTypes[] = {
    {"RED", kPenRed}, {"YELLOW", kPenYellow}, {"GREEN", kPenGreen}};

void penAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    PenEntry& pen = *read.element.pen;
    if (attribute == "vh") {
        pen.vh = side(value);
    } else if (attribute == "prd") {
        pen.prd = readInt(value);
    } else if (attribute == "time") {
        pen.time = readClock(value);
    } else if (attribute == "name") {
        // Looked up in the roster of pen.vh, so `vh` must come before `name`.
        storeUniOf(read.model, pen.vh, value, pen.uni);
        pen.name = pen.wholeName = value;
    } else if (attribute == "type") {
        // Each card word that equals the value exactly sets its bit; any other word sets none.
        for (const auto& [word, bit] : kCardTypes)
            if (value == word) pen.type |= bit;
    }
}

// --- play-by-play ----------------------------------------------------------------------------

void playsStart(ReadContext& read) {
    read.state.section = Section::kPlays;
}

void periodStart(ReadContext& read) {
    read.state.section = Section::kPeriod;
}

void periodAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    // The period number is held in the state for every play, comment and score entry that follows.
    if (attribute == "number") read.state.curPeriod = readInt(value);
}

void appendLine(ReadContext& read, std::string_view text) {
    read.model.playLines.addText(text);
    // The line's number is its position in playLines, counted across the whole load in linesAdded.
    read.element.play.line = read.state.linesAdded++;
}

// An entry outside the periods 0 to 6 has no list: it adds neither entry nor line.
void entryStart(ReadContext& read, char kind) {
    read.element.play.kind = kind;
    // Valid periods are 0 to 6, one list each; a dropped entry adds no line and no list entry.
    read.element.dropped = read.state.curPeriod < 0 || read.state.curPeriod >= kPeriodLists;
}

PlayAction playAction(std::string_view action) {
    if (action == "GOAL") return PlayAction::kGoal;
    if (action == "SHOT") return PlayAction::kShot;
    if (action == "YC" || action == "RC" || action == "GC") return PlayAction::kCard;
    return PlayAction::kOther;
}

void playStart(ReadContext& read) {
    entryStart(read, 'p');
    // Runs before readElement checks for a drop, so even a play outside the lists clears the last
    // action and records its period.
    read.model.lastPlayAction = "";
    read.model.lastPlayPeriod = read.state.curPeriod;
    read.element.keyPlay.period = read.state.curPeriod;
}

void playAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    PlayEntry& play = read.element.play;
    if (attribute == "clock") {
        read.element.clock = value;
    } else if (attribute == "action") {
        read.model.lastPlayAction = value;
        read.element.keyPlay.action = value;
        // A GOAL play is highlighted; an MSG play becomes a comment and its text is stored without
        // a clock.
        if (value == "GOAL") play.highlight = true;
        if (value == "MSG") play.kind = 'c';
        play.action = playAction(value);
    } else if (attribute == "vh") {
        play.vh = side(value);
    } else if (attribute == "text") {
        // A leading '*' marks the play as highlighted and is removed before the text is stored.
        if (!value.empty() && value.front() == '*') {
            play.highlight = true;
            value.remove_prefix(1);
        }
        read.element.keyPlay.text = value;
        // The kind is read when the text comes, so an MSG action given after the text still yields
        // a clocked line.
        if (play.kind == 'c') return appendLine(read, value);
        std::string line = read.element.clock;
        // The clock is padded to six columns then a space is added: clock "5:00" and text "Shot"
        // give "5:00   Shot", and no clock gives "-" padded the same way.
        if (line.size() < 6) line.resize(6, ' ');
        line += ' ';
        line += value;
        appendLine(read, line);
    }
}

void entryFinish(ReadContext& read) {
    // Only reached for elements not dropped, so curPeriod is within 0 to 6; an entry with no text
    // keeps kNoLine.
    read.model.periodPlays[read.state.curPeriod].push_back(read.element.play);
}

// The plays the line-ups and the timeline read; their texts are kept whole beside the lines.
constexpr std::string_view kKeyPlayActions[] = {"FOR", "PC", "PS", "SUB"};

void keepKeyPlay(ReadContext& read) {
    KeyPlay& play = read.element.keyPlay;
    // Only FOR, PC, PS and SUB plays are kept, compared in exact case.
    if (std::ranges::find(kKeyPlayActions, play.action) == std::end(kKeyPlayActions)) return;
    play.vh = read.element.play.vh;
    // A play with no clock, or the "-" clock, keeps the empty clock.
    if (read.element.clock != "-") play.clock = read.element.clock;
    read.model.keyPlays.push_back(std::move(play));
}

void playFinish(ReadContext& read) {
    // The key play is taken first; it moves only the key play, and the play entry is then pushed
    // as it stands.
    keepKeyPlay(read);
    entryFinish(read);
}

void commentStart(ReadContext& read) {
    entryStart(read, 'c');
}

void commentAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "text") appendLine(read, value);
}

void currentScoreAttr(ReadContext& read, std::string_view attribute, std::string_view value) {
    if (attribute == "vscore")
        read.element.vscore = readInt(value);
    else if (attribute == "hscore")
        read.element.hscore = readInt(value);
}

// The leading team first; the home team first on equal scores.
void currentScoreFinish(ReadContext& read) {
    // Equal scores put home first: 2 to 2 gives "<home> 2, <visitor> 2", and visitor 3 to home 1
    // gives "<visitor> 3, <home> 1".
    const bool homeFirst = read.element.hscore >= read.element.vscore;
    const int first = homeFirst ? kHome : kVisitor;
    const int second = homeFirst ? kVisitor : kHome;
    const int32_t firstScore = homeFirst ? read.element.hscore : read.element.vscore;
    const int32_t secondScore = homeFirst ? read.element.vscore : read.element.hscore;
    // The team names are the cut ones.
    std::string line(read.model.teamName(first));
    line += ' ' + std::to_string(firstScore) + ", ";
    line += read.model.teamName(second);
    line += ' ' + std::to_string(secondScore);
    appendLine(read, line);
    // A running score starts as a comment, so it goes to the current period's list as kind 'c'.
    entryFinish(read);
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
// Keeps the table in name order at compile time; an entry added out of order fails the build.
static_assert(sortedByName(kElements));

// Names compared as the readers match them, in any case.
bool sameName(std::string_view a, std::string_view b) {
    // ranges::equal also checks the lengths, so "SO" equals "so" but not "sog"; each byte is
    // folded through unsigned char before tolower.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Nothing but blanks follows the last tag, and that tag ends the root element "sogame".
bool endsWithRootEndTag(std::string_view text) {
    // Trailing blanks are skipped; an empty or all-blank file, or one whose last visible character
    // is not '>', does not end well.
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos || text[last] != '>') return false;
    // The last "</" before that '>' opens the final end tag.
    const std::size_t open = text.rfind("</", last);
    if (open == std::string_view::npos) return false;
    std::string_view tag = text.substr(open + 2, last - open - 2);
    // Blanks before the '>' are trimmed, so "</sogame >" counts; a tag of blanks only becomes
    // empty.
    tag = tag.substr(0, tag.find_last_not_of(" \t\r\n") + 1);
    // Compared through LowerName, so the root's end tag matches in any case.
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
    // The model is emptied before the file is checked, so a missing or unreadable file leaves an
    // empty model rather than the last game.
    model_.reset();
    sourcePath_ = path;
    LoadResult result;
    // A missing file returns the result with its default status and no reason.
    if (!fileExists(path)) return result;
    std::string bytes;
    const ReadResult read = readWholeFile(path, bytes, &result.reason);
    // The copy is written only from bytes read in full.
    if (read && !workCopyPath_.empty()) overwriteFile(workCopyPath_, bytes);
    model_.clearPlays();
    // Plays and read state are cleared even when the read fails, so nothing from a previous load
    // remains.
    state_ = GameReadState{};
    if (!read) {
        const bool tooLarge = read.status == ReadResult::Status::kTooLarge;
        result.status = tooLarge ? LoadResult::Status::kTooLarge : LoadResult::Status::kUnreadable;
        return result;
    }
    // Taken before the scan, which gives the bytes back as it passes them.
    result.contentHash = std::hash<std::string_view>{}(bytes);
    // The size read is the offset that the incomplete description reports.
    result.offset = bytes.size();
    // Checked before the scan, which may hand the bytes back while it passes them.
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
    // Set when the file has any lone line ends at all; readableAttributes then checks each value
    // on its own.
    mendLineEnds_ = loneLineEnds(bytes) > 0;
    // Points at the bytes only while scanXml runs, so passed does nothing before or after.
    scanned_ = &bytes;
    keptFrom_ = 0;
    scanXml(bytes, *this);
    scanned_ = nullptr;
}

void GameReader::passed(const char* position) {
    if (scanned_ == nullptr) return;
    const auto at = static_cast<std::size_t>(position - scanned_->data());
    // Positions at or behind the last released point do nothing, so each range of bytes is
    // released once and only forward.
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
    // Any tag, opening, empty or closing, after the root has closed makes the file malformed.
    if (rootEnded_) malformed_ = true;
}

void GameReader::noteGoalList(std::string_view name) {
    // Set by a "scores" element in any case, and cleared only when scanGame starts.
    if (sameName(name, "scores")) goalList_ = true;
}

void GameReader::beginElement(std::string_view name, XmlAttributes attributes) {
    noteTagAfterRoot();
    noteGoalList(name);
    // An opening tag is pushed so endElement can check that it closes in order; emptyElement
    // pushes nothing because it closes itself.
    open_.emplace_back(name);
    readElement(name, attributes);
}

void GameReader::readElement(std::string_view name, XmlAttributes attributes) {
    // Names are matched lowercased; an element not in the table is read for nothing.
    const ElementRule* rule = findElement(kElements, LowerName(name));
    if (rule == nullptr) return;
    ReadContext read{model_, state_, {}};
    if (rule->start != nullptr) rule->start(read);
    // A dropped element's attributes and finish are skipped; its start function still ran.
    if (read.element.dropped) return;
    if (rule->attr != nullptr) {
        forEachAttribute(readableAttributes(attributes),
                         [&](std::string_view attributeName, std::string_view value) {
                             rule->attr(read, attributeName, value);
                         });
    }
    if (rule->finish != nullptr) rule->finish(read);
}

// Values over several lines have their line ends mended to CR LF, then go through the rewriter
// when there is one.
XmlAttributes GameReader::readableAttributes(XmlAttributes attributes) {
    const auto lone = [](const XmlAttribute& a) { return loneLineEnds(a.value) > 0; };
    const bool mend = mendLineEnds_ && std::any_of(attributes.begin(), attributes.end(), lone);
    // With nothing to mend and no rewriter the attributes pass through as given.
    if (!mend && rewriter_ == nullptr) return attributes;
    // The returned views point into these member buffers, so they hold only until the next element
    // is read.
    mendedAttributes_.assign(attributes.begin(), attributes.end());
    mendedValues_.resize(attributes.size());
    rewrittenValues_.resize(attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        std::string_view& value = mendedAttributes_[i].value;
        // When any value needs it every value goes through asCrLfLines, which writes into its own
        // buffer; the rewriter then sees the mended value.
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
    // An end tag must match the innermost open name in any case; an extra or out-of-order end tag
    // marks the file malformed, and the stack is popped anyway.
    if (open_.empty() || !sameName(open_.back(), name)) malformed_ = true;
    if (!open_.empty()) open_.pop_back();
    // The root has ended once the stack is empty, which an extra end tag also brings about; later
    // tags then count as malformed.
    if (open_.empty()) rootEnded_ = true;
    const LowerName lower(name);
    if (lower == "player") {
        state_.section = Section::kNone;
        // Each closed player moves to the next slot, counting past 50, where rosterSlot stops
        // storing.
        ++state_.curPlayer;
    } else if (lower == "team" || lower == "totals" || lower == "plays" || lower == "period") {
        state_.section = Section::kNone;
    } else if (lower == "sogame") {
        // Completeness depends only on a closing "sogame" tag; its nesting is judged separately
        // through malformed_.
        complete_ = true;
    }
}

}  // namespace kelvo
