/*
 * Writes a plain-text dump of a loaded GameModel. appendModelListing calls the section writers in
 * a fixed order, and each appends lines to the same output string. Team indices and entries' vh
 * flags both print through kSide as V or H.
 */
#include "cli/model_listing.h"

#include <array>
#include <string_view>

#include "game/stat_names.h"
#include "game/text_format.h"
#include "game/text_utils.h"

namespace kelvo::cli {

namespace {

// Indexed by team number (0 visitor, 1 home), or by the bool vh == kHome, where true gives "H".
constexpr std::array<const char*, 2> kSide = {"V", "H"};

void appendCounters(const StatLine& line, std::string& out) {
    for (int c = 0; c < kCounterCount; ++c) {
        // Only counters that are not zero are printed, each named by counterName, e.g. " shots=3".
        if (line.stat[c] != 0) appendf(out, " %s=%d", counterName(c).c_str(), line.stat[c]);
    }
}

void appendStatLine(const char* label, const StatLine& line, std::string& out) {
    appendf(out, "  %-5s uni \"%s\" name \"%s\" gp %u gs %u", label, line.uni.c_str(),
            line.name.c_str(), line.gp, line.gs);
    appendCounters(line, out);
    out += '\n';
}

void appendTeams(const GameModel& model, std::string& out) {
    out += "Teams\n";
    for (int t = 0; t < 2; ++t) {
        const TeamHeader& h = model.team[t];
        // A zero vh prints as a space, so the quotes still frame one character.
        appendf(out, "  %d %s vh '%c' id \"%s\" name \"%s\" record \"%s\"\n", t, kSide[t],
                h.vh ? h.vh : ' ', h.id.c_str(), h.name.c_str(), h.record.c_str());
    }
}

void appendGameInfo(const GameModel& model, std::string& out) {
    out += "Game\n";
    appendf(out, "  date \"%s\" location \"%s\" start \"%s\" attend %d\n", model.venue.date.c_str(),
            model.venue.location.c_str(), model.venue.start.c_str(), model.venue.attend);
    // Officials and notes are numbered from 1 by their slot. Empty slots are skipped but keep
    // their number, so an empty first official and a set second print "official 2".
    for (std::size_t i = 0; i < model.official.size(); ++i) {
        if (!model.official[i].empty()) {
            appendf(out, "  official %zu \"%s\"\n", i + 1, model.official[i].c_str());
        }
    }
    for (std::size_t i = 0; i < model.note.size(); ++i) {
        if (!model.note[i].empty()) {
            appendf(out, "  note %zu \"%s\"\n", i + 1, model.note[i].c_str());
        }
    }
    appendf(out,
            "  status.period %d rules.prds %d rules.minutes %d periodCount %d "
            "periodMinutes %d show.fouls %d show.fhk %d\n",
            model.statusPeriod, model.rulesPrds(), model.rulesMinutes(), model.periodCount,
            model.periodMinutes, model.showFouls, model.showFhk);
}

void appendRoster(const GameModel& model, int team, std::string& out) {
    appendf(out, "Roster %s\n", kSide[team]);
    int free = 0;
    for (int slot = 0; slot < kRosterSlots; ++slot) {
        const StatLine& line = model.players[team][slot];
        // A slot counts as free only when both name and uniform are blank. Free slots are counted,
        // not listed, and used slots are labelled by their slot index.
        if (isBlank(line.name.view()) && isBlank(line.uni.view())) {
            ++free;
            continue;
        }
        appendStatLine(printfText("%d", slot).c_str(), line, out);
    }
    appendf(out, "  (%d free slots)\n", free);
    appendStatLine("total", model.totals[team], out);
}

void appendPeriodRow(const char* label, int team, const PeriodRow& row, std::string& out) {
    appendf(out, "  %s %-8s", kSide[team], label);
    for (int32_t v : row) appendf(out, " %4d", v);
    out += '\n';
}

void appendPeriods(const GameModel& model, std::string& out) {
    // The header lines up with appendPeriodRow. A row's prefix is "  " + side + " " + an 8-wide
    // label, 12 characters, matching "%-12s". Each " %4d" value is 5 wide, matching "%5s" and "
    // %4d".
    appendf(out, "%-12s%5s", "By period", "total");
    for (int p = 1; p <= kMaxPeriod; ++p) appendf(out, " %4d", p);
    out += '\n';
    for (int t = 0; t < 2; ++t) {
        const TeamPeriods& p = model.periods[t];
        appendPeriodRow("goals", t, p.goals, out);
        appendPeriodRow("shots", t, p.shots, out);
        appendPeriodRow("saves", t, p.saves, out);
        appendPeriodRow("fouls", t, p.fouls, out);
        appendPeriodRow("corners", t, p.corners, out);
        appendPeriodRow("offsides", t, p.offsides, out);
    }
}

void appendGoals(const GameModel& model, std::string& out) {
    appendf(out, "Goals (%d)\n", model.scores.count());
    // Goal, caution and goalie-change lists are read from 1 to count inclusive, and the printed
    // numbers follow that indexing.
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& g = model.scores[i];
        appendf(out,
                "  %d. %s prd %d %02d:%02d scorer \"%s\" assists \"%s\" \"%s\" type 0x%x "
                "season %d/%d/%d desc \"%s\"\n",
                i, kSide[g.vh == kHome], g.prd, g.time.minutes, g.time.seconds, g.scorerUni.c_str(),
                g.assist1Uni.c_str(), g.assist2Uni.c_str(), g.type, g.seasong, g.seasona1,
                g.seasona2, g.desc.c_str());
    }
}

void appendCautions(const GameModel& model, std::string& out) {
    appendf(out, "Cautions (%d)\n", model.pens.count());
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& p = model.pens[i];
        appendf(out, "  %d. %s prd %d %02d:%02d uni \"%s\" type %d\n", i, kSide[p.vh == kHome],
                p.prd, p.time.minutes, p.time.seconds, p.uni.c_str(), p.type);
    }
    appendf(out, "Goalie changes (%d)\n", model.goalieChanges.count());
    for (int i = 1; i <= model.goalieChanges.count(); ++i) {
        const GoalieChangeEntry& c = model.goalieChanges[i];
        appendf(out, "  %d. %s prd %d %02d:%02d uni \"%s\"\n", i, kSide[c.vh == kHome], c.prd,
                c.time.minutes, c.time.seconds, c.uni.c_str());
    }
}

void appendPlays(const GameModel& model, std::string& out) {
    // The line count covers all plays. Period lists run from 0 to kPeriodLists - 1, and empty ones
    // are left out.
    appendf(out, "Plays (%zu lines)\n", model.playLines.count());
    for (int p = 0; p < kPeriodLists; ++p) {
        const auto& entries = model.periodPlays[p];
        if (entries.empty()) continue;
        appendf(out, "Period %d (%zu entries)\n", p, entries.size());
        for (const PlayEntry& e : entries) {
            // playText can give null, which prints as "(no line)". A highlighted entry is marked
            // with '*'.
            const char* text = model.playText(e);
            appendf(out, "  %c %s %c %4d %s\n", e.kind, kSide[e.vh == kHome],
                    e.highlight ? '*' : ' ', e.line, text ? text : "(no line)");
        }
    }
}

}  // namespace

// The visitor roster comes before the home roster.
void appendModelListing(const GameModel& model, std::string& out) {
    appendTeams(model, out);
    appendGameInfo(model, out);
    appendRoster(model, kVisitor, out);
    appendRoster(model, kHome, out);
    appendPeriods(model, out);
    appendGoals(model, out);
    appendCautions(model, out);
    appendPlays(model, out);
}

}  // namespace kelvo::cli
