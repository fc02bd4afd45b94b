/*
 * Builds the BoxScore that the PDF pages draw from, using a game model, its facts and its
 * line-ups. build() runs the sections in a fixed order, and each step fills its own part of box_.
 * minutesShown is set first because lineupMarks reads it while the player rows are made. Texts
 * pass through facts_.text after their trailing blanks are cut. The scoring and caution rows pair
 * the model's 1-based lists with the facts' 0-based vectors by index. gameStatus and the two
 * boxScoreOf functions are the code outside the anonymous namespace.
 */
#include "pdf/box_score.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "game/attribute_values.h"
#include "game/game_state.h"
#include "game/periods.h"
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"
#include "stats/statistics.h"

namespace kelvo {

namespace {

// Cuts leading blanks here and trailing ones through rtrimmed. An all-blank text gives an empty
// string without reaching rtrimmed.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : rtrimmed(text.substr(first));
}

// build() moves box_ out on return, so each builder yields its box score once.
class BoxScoreBuilder {
public:
    BoxScoreBuilder(const GameModel& model, const GameFacts& facts, const Lineups& lineups)
        : model_(model), facts_(facts), lineups_(lineups) {}

    BoxScore build() {
        // Minutes need a given line-up for either side and a positive game length. The flag is set
        // before players() because lineupMarks reads it.
        box_.minutesShown = lineupsGiven() && lineups_.gameMinutes > 0;
        titleBlock();
        periodTables();
        teamStats();
        // Visitor first, then home; players and goalies are appended team by team.
        for (int t : {kVisitor, kHome}) {
            players(t);
            goalies(t);
        }
        scoring();
        cautions();
        substitutions();
        officialsAndNotes();
        plays();
        return std::move(box_);
    }

private:
    // True when either side's line-up is given. The substitutions are built only then.
    bool lineupsGiven() const {
        return lineups_.teams[kVisitor].given() || lineups_.teams[kHome].given();
    }

    // Trailing blanks are cut before the facts turn the bytes into text.
    std::string text(std::string_view bytes) const { return facts_.text(rtrimmed(bytes)); }

    int regulation() const { return regulationPeriods(model_); }

    // Keeps the period count within 0..kMaxPeriod. A status period above kMaxPeriod shows
    // kMaxPeriod columns, and a negative one shows none.
    int shownPeriods() const { return std::clamp<int>(model_.statusPeriod, 0, kMaxPeriod); }

    void titleBlock() {
        for (int t : {kVisitor, kHome}) {
            const TeamHeader& header = model_.team[t];
            // The score is index 0 of the goals row, which holds the total.
            box_.teams[t] = {text(header.id.view()), text(header.name.view()),
                             text(header.record.view()), model_.periods[t].goals[0]};
        }
        box_.status = gameStatus(model_);
        box_.date = text(model_.venue.date.view());
        box_.venue = text(model_.venue.location.view());
        box_.start = text(model_.venue.start.view());
        // Attendance stays empty unless it is positive, so the game line leaves it out.
        if (model_.venue.attend > 0) box_.attendance = std::to_string(model_.venue.attend);
    }

    BoxPeriodRow periodRow(const PeriodRow& row) const {
        BoxPeriodRow shown;
        // Index 0 holds the total and periods start at 1. For statusPeriod 3 the result is periods
        // {row[1], row[2], row[3]} with total row[0].
        for (int p = 1; p <= shownPeriods(); ++p) shown.periods.push_back(row[p]);
        shown.total = row[0];
        return shown;
    }

    // The summary page's tables: goals and shots by period.
    void periodTables() {
        // One label per period column, so the labels and the row values line up.
        for (int p = 1; p <= shownPeriods(); ++p)
            box_.periodLabels.push_back(periodLabel(p, regulation()));
        for (int t : {kVisitor, kHome}) {
            box_.goals[t] = periodRow(model_.periods[t].goals);
            box_.shots[t] = periodRow(model_.periods[t].shots);
        }
    }

    // Whether the file keeps a category at all: one it never writes is left out, not shown as 0.
    bool kept(bool TeamPeriods::*written) const {
        // Reads the flag through a member pointer. The category is kept if either team's flag is
        // set.
        return model_.periods[kVisitor].*written || model_.periods[kHome].*written;
    }

    void teamStat(const char* category, int visitor, int home) {
        box_.teamStats.push_back({category, std::to_string(visitor), std::to_string(home)});
    }

    // The summary's figures, with the saves of the team page.
    void teamStats() {
        const auto& v = model_.periods[kVisitor];
        const auto& h = model_.periods[kHome];
        const StatLine& vt = model_.totals[kVisitor];
        const StatLine& ht = model_.totals[kHome];
        // Goals and shots come from the period totals; the other rows come from the stat totals.
        teamStat("Goals", v.goals[0], h.goals[0]);
        teamStat("Shots", v.shots[0], h.shots[0]);
        teamStat("Shots on goal", vt[kShotsSog], ht[kShotsSog]);
        teamStat("Saves", vt[kGoalieSaves], ht[kGoalieSaves]);
        // Fouls, corners and offsides appear only when kept. The corners label depends on showFhk.
        if (kept(&TeamPeriods::foulsWritten)) teamStat("Fouls", v.fouls[0], h.fouls[0]);
        if (kept(&TeamPeriods::cornersWritten))
            teamStat(model_.showFhk != 0 ? "Penalty corners" : "Corners", v.corners[0],
                     h.corners[0]);
        if (kept(&TeamPeriods::offsidesWritten)) teamStat("Offsides", v.offsides[0], h.offsides[0]);
        teamStat("Yellow cards", vt[kPenaltyYellow], ht[kPenaltyYellow]);
        teamStat("Red cards", vt[kPenaltyRed], ht[kPenaltyRed]);
        if (model_.showFhk != 0) teamStat("Green cards", vt[kPenaltyGreen], ht[kPenaltyGreen]);
    }

    // The name as the file writes it, not cut to the roster's field; the uniform when blank.
    std::string fullName(int team, const StatLine& line) const {
        // A blank name falls back to the raw uniform bytes.
        return isBlank(line.name.view()) ? line.uni.str()
                                         : std::string(model_.fullName(team, line));
    }

    BoxPlayer playerOf(const StatLine& line, std::string name, std::string cutName) const {
        // Fields in order: uni, name, figures, cutName, starter, minutes. The figures are filled
        // below.
        BoxPlayer player{text(line.uni.view()), std::move(name), {}, std::move(cutName), false, {}};
        auto& f = player.figures;
        // The figures follow playerColumns: Sh, G, A, SOG, then YC-RC as in "2-1", then GC and DSv
        // when showFhk is set.
        for (Stat s : {kShotsSh, kShotsG, kShotsA, kShotsSog}) f.push_back(std::to_string(line[s]));
        f.push_back(printfText("%i-%i", line[kPenaltyYellow], line[kPenaltyRed]));
        if (model_.showFhk != 0) {
            f.push_back(std::to_string(line[kPenaltyGreen]));
            f.push_back(std::to_string(line[kMiscDsave]));
        }
        return player;
    }

    // The line-up's player on the roster's line; none where the team's line-up is not given.
    const LineupPlayer* lineupPlayer(int team, const StatLine& line) const {
        const TeamLineup& lineup = lineups_.teams[team];
        // Matches on the trimmed uniform and the trimmed full name, only among players marked
        // inRoster. Starters are searched before the bench, and the first match wins.
        const std::string uni = trimmed(line.uni.view());
        const std::string name = trimmed(model_.fullName(team, line));
        for (const auto* players : {&lineup.starters, &lineup.bench})
            for (const LineupPlayer& player : *players)
                if (player.person.inRoster && player.person.uni == uni &&
                    player.person.name == name)
                    return &player;
        return nullptr;
    }

    // Whether the player started, and the minutes played where the box score shows them.
    void lineupMarks(int team, const StatLine& line, BoxPlayer& player) const {
        const LineupPlayer* inLineup = lineupPlayer(team, line);
        // A player not found in the line-up keeps starter false and empty minutes.
        if (inLineup == nullptr) return;
        player.starter = inLineup->starter;
        if (box_.minutesShown)
            player.minutes = inLineup->minutes < 0 ? "-" : std::to_string(inLineup->minutes);
    }

    // The players the summary lists, in its order, with their names in full.
    void players(int team) {
        // The columns are reset on each call and are the same for both teams.
        box_.playerColumns = {"Sh", "G", "A", "SOG", "YC-RC"};
        if (model_.showFhk != 0) box_.playerColumns.insert(box_.playerColumns.end(), {"GC", "DSv"});
        for (const StatLine& line : model_.players[team]) {
            // Skips a player with no skater stats who also has gp 0.
            if (!line.hasSkaterStats() && line.gp == 0) continue;
            BoxPlayer player = playerOf(line, text(fullName(team, line)), text(displayName(line)));
            lineupMarks(team, line, player);
            box_.players[team].push_back(std::move(player));
        }
        // The totals row uses the model's team totals. Its uniform is cleared so no number shows.
        box_.playerTotals[team] = playerOf(model_.totals[team], "Totals", "Totals");
        box_.playerTotals[team].uni.clear();
    }

    void goalies(int team) {
        // Saves by period stop at the lesser of statusPeriod and kSaveByPrdPeriods. Period p reads
        // stat kGoalieSaveByPrd1 + p - 1.
        const int periods = std::min(model_.statusPeriod, kSaveByPrdPeriods);
        for (const StatLine& line : model_.players[team]) {
            if (!line.hasGoalieStats()) continue;
            BoxGoalie goalie;
            goalie.uni = text(line.uni.view());
            // The "TM" uniform is shown as the empty net.
            goalie.name = line.uni == "TM" ? "Empty net" : text(fullName(team, line));
            goalie.cutName = line.uni == "TM" ? "Empty net" : text(displayName(line));
            goalie.minutes = printfText("%i:%02i", line[kGoalieMinutes], line[kGoalieSeconds]);
            goalie.goalsAgainst = line[kGoalieGa];
            goalie.saves = line[kGoalieSaves];
            for (int p = 1; p <= periods; ++p)
                goalie.savesByPeriod.push_back(line.stat[kGoalieSaveByPrd1 + p - 1]);
            // W takes precedence over L, and L over T.
            goalie.decision = line[kGoalieWin]    ? "W"
                              : line[kGoalieLoss] ? "L"
                              : line[kGoalieTie]  ? "T"
                                                  : "";
            box_.goalies[team].push_back(std::move(goalie));
        }
    }

    // Any vh other than kVisitor counts as home.
    static int teamOf(int32_t vh) { return vh == kVisitor ? kVisitor : kHome; }

    // The name of the player wearing uni, as the summary's rows write it.
    std::string nameByUni(int team, std::string_view uni) const {
        const StatLine* player = model_.findPlayerByUni(team, uni);
        // An unknown uniform gives an empty name.
        return player != nullptr ? text(player->name.view()) : std::string();
    }

    // Names and whole descriptions from the game's facts; the clock stays a clock.
    void scoring() {
        // The model's list is 1-based and facts_.goals is 0-based, so the facts must hold at least
        // as many goals as the model has scores.
        for (int i = 1; i <= model_.scores.count(); ++i) {
            const ScoreEntry& entry = model_.scores[i];
            const GoalFacts& facts = facts_.goals[static_cast<std::size_t>(i - 1)];
            BoxGoal goal;
            goal.team = facts.team;
            goal.period = periodName(entry.prd, regulation());
            goal.clock = facts.clock;
            goal.scorer = facts.scorer.name;
            // A nonzero seasong is appended, so 6 gives "Ann Lee (6)".
            if (entry.seasong != 0) appendf(goal.scorer, " (%i)", entry.seasong);
            for (const PersonFacts& assist : facts.assists) {
                // Assists are joined with "; ".
                if (!goal.assists.empty()) goal.assists += "; ";
                goal.assists += assist.name;
            }
            goal.description = facts.description;
            box_.scoring.push_back(std::move(goal));
        }
    }

    void cautions() {
        for (int i = 1; i <= model_.pens.count(); ++i) {
            const PenEntry& pen = model_.pens[i];
            const int team = teamOf(pen.vh);
            // The first flag set, in the order yellow, red, green, picks the card. A penalty with
            // none of them gets an empty card.
            const char* card = (pen.type & kPenYellow)  ? "YC"
                               : (pen.type & kPenRed)   ? "RC"
                               : (pen.type & kPenGreen) ? "GC"
                                                        : "";
            box_.cautions.push_back({periodName(pen.prd, regulation()),
                                     facts_.cards[static_cast<std::size_t>(i - 1)].clock, card,
                                     team, nameByUni(team, pen.uni.view())});
        }
    }

    BoxSubstitution substitutionOf(int team, const Substitution& sub) const {
        BoxSubstitution shown{
            sub.time.minute, team, facts_.text(sub.text), "", sub.goalkeeper, {}, {}};
        if (sub.understood()) {
            const PersonFacts on = facts_.person(team, sub.on.uni, sub.on.name);
            const PersonFacts off = facts_.person(team, sub.off.uni, sub.off.name);
            shown.on = on.name;
            shown.off = off.name;
            shown.onSurname = on.shortName;
            shown.offSurname = off.shortName;
        }
        return shown;
    }

    // Both teams' substitutions by their time; stoppage time, held at the period's end, by clock.
    // A game without line-ups keeps its box score as it was: its substitutions are plays.
    void substitutions() {
        // Without a line-up for either side, the substitution list stays empty.
        if (!lineupsGiven()) return;
        std::vector<std::pair<int, const Substitution*>> both;
        for (int t : {kVisitor, kHome})
            for (const Substitution& sub : lineups_.teams[t].substitutions)
                both.emplace_back(t, &sub);
        // Sorts by period, then seconds, then clock time in seconds. The sort is stable, so full
        // ties keep visitor before home and each list's own order.
        std::ranges::stable_sort(both, {}, [](const auto& entry) {
            const GameTime& time = entry.second->time;
            const Clock clock = readClock(time.clock);
            return std::tuple(time.period, time.seconds, 60LL * clock.minutes + clock.seconds);
        });
        for (const auto& [team, sub] : both)
            box_.substitutions.push_back(substitutionOf(team, *sub));
    }

    void officialsAndNotes() {
        box_.officials = facts_.officials;
        box_.notes = facts_.notes;
    }

    std::string playPeriodHeading(int period) const {
        // Period 0 holds what happened before the game.
        if (period == 0) return "Before the game";
        const std::string name = periodName(period, regulation());
        // Regulation periods get " period" appended; overtime names stand alone.
        return period <= regulation() ? name + " period" : name;
    }

    void plays() {
        // Periods with no plays get no heading.
        for (int p = 0; p < kPeriodLists; ++p) {
            const auto& entries = model_.periodPlays[static_cast<std::size_t>(p)];
            if (entries.empty()) continue;
            BoxPlayPeriod period{playPeriodHeading(p), {}};
            period.plays.reserve(entries.size());
            for (const PlayEntry& entry : entries) {
                const char* line = model_.playText(entry);
                // A play without text is dropped.
                if (line == nullptr) continue;
                period.plays.push_back(
                    {text(line), entry.kind == 'c', entry.highlight, teamOf(entry.vh)});
            }
            box_.plays.push_back(std::move(period));
        }
    }

    const GameModel& model_;
    const GameFacts& facts_;
    const Lineups& lineups_;
    BoxScore box_;
};

}  // namespace

// An in-progress game with a known minute gives "status, minute"; every other state uses
// statusWithOvertime.
std::string gameStatus(const GameModel& model) {
    const GameState state = gameState(model);
    if (state.phase == GamePhase::InProgress && !state.minute.empty())
        return state.status() + ", " + state.minute;
    return state.statusWithOvertime();
}

BoxScore boxScoreOf(const GameModel& model, const GameFacts& facts, const Lineups& lineups) {
    return BoxScoreBuilder(model, facts, lineups).build();
}

BoxScore boxScoreOf(const GameModel& model, const GameFacts& facts) {
    // Uses the line-ups that lineupsOf reads from the model itself.
    return boxScoreOf(model, facts, lineupsOf(model));
}

}  // namespace kelvo
