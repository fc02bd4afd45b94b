/*
 * Typesets a BoxScore into a PDF with cairo: the box score on its own sheet, then the play-by-play
 * in columns. BoxScoreSheets draws each section through a Typesetter, and setDocument runs it
 * either measuring only or drawing. settingOf tries name settings and font sizes in box-only
 * measuring passes until the box score fits one sheet. paintBoxScore then makes a full measuring
 * pass to count the sheets, followed by a drawing pass given that count. Both passes share the
 * plays' measured heights. The drawing pass's marks become the PDF outline.
 */
#include <cairo-pdf.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "pdf/game_pdf.h"
#include "pdf/pdf_file.h"
#include "pdf/typesetter.h"

namespace kelvo {

namespace {

// Thin accents for the two sides: the file names no colours of its own.
constexpr std::array<Colour, 2> kTeamColour = {Colour{0.13, 0.33, 0.62}, Colour{0.72, 0.15, 0.15}};
// The box score's font sizes, largest first: the first at which it fits on one sheet wins.
constexpr std::array<double, 9> kBoxFontSizes = {9.0, 8.5, 8.0, 7.75, 7.5, 7.25, 7.0, 6.75, 6.5};
// Team names are drawn at 1.7 times the box score's font size.
constexpr double kTeamNameScale = 1.7;
constexpr double kPlayFontSize = 8;     // points, whatever size the box score takes
// 3.4 x 8 gives a hang of 27.2 points for a play's wrapped lines.
constexpr double kPlayHangScale = 3.4;  // "00:00  " in font sizes

std::string teamLine(const BoxTeam& team) {
    // The record goes in parentheses only when present.
    return team.record.empty() ? team.name : team.name + "  (" + team.record + ")";
}

std::string gameLine(const BoxScore& box) {
    std::string line = box.date;
    auto add = [&line](const std::string& label, const std::string& value) {
        if (value.empty()) return;
        // The separator falls only between present parts. An empty date with venue "Arena" and
        // attendance 500 gives "Arena · Attendance 500".
        if (!line.empty()) line += "  \u00b7  ";
        line += label + value;
    };
    add("", box.venue);
    add("Start ", box.start);
    add("Attendance ", box.attendance);
    return line;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    // The separator goes between parts, never before the first.
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

// The heights of the plays, in order, measured once for every pass over the document.
using PlayHeights = std::vector<double>;

// How the box score is set: its font size, whether a name that would wrap gives way to the name
// cut to the roster's field, and whether the substitutions name the players by surname.
struct Setting {
    // Starts at the largest size with names as written.
    double size = kBoxFontSizes.front();
    bool cutWrappedNames = false;
    bool substitutionSurnames = false;
};

class BoxScoreSheets {
public:
    // Keeps references, so the box, the typesetter and playHeights must outlive this object.
    // playHeights is shared between passes.
    BoxScoreSheets(const BoxScore& box, Typesetter& set, Setting setting, PlayHeights& playHeights)
        : box_(box),
          set_(set),
          cutWrappedNames_(setting.cutWrappedNames),
          substitutionSurnames_(setting.substitutionSurnames),
          playHeights_(playHeights) {}

    // The sections are set top to bottom in this order, each advancing the typesetter's position.
    void boxScore() {
        set_.mark("Box score");
        titleBlock();
        periodsAndTeamStats();
        playerTables();
        goalieTables();
        scoringAndCautions();
        officialsAndNotes();
    }

    void playByPlay() {
        if (box_.plays.empty()) return;
        // The play-by-play starts on a fresh sheet. Its outline mark's id becomes the parent of
        // the period marks.
        set_.newSheet();
        const int parent = set_.mark("Play-by-play");
        set_.heading("Play-by-play", set_.fontSize() * 3);
        set_.startColumns();
        for (const BoxPlayPeriod& period : box_.plays) playPeriod(period, parent);
        set_.endColumns();
    }

private:
    void titleBlock() {
        const Font name{set_.fontSize() * kTeamNameScale, true};
        const double x = set_.left();
        const double w = set_.width();
        set_.drawText(box_.status, Font{set_.fontSize() * 1.2, true}, x, set_.y(), w, Align::kRight,
                      kInk);
        // "Hg" measures a full line height, with ascender and descender.
        set_.skip(set_.measure("Hg", Font{set_.fontSize() * 1.2, true})[1] + 2);
        for (int t : {kVisitor, kHome}) {
            const double h = set_.measure("Hg", name)[1];
            const double y = set_.y();
            // The accent bar is 3 points wide and spans 12% to 88% of the name's line height.
            set_.fillRect(x, y + h * 0.12, 3, h * 0.76, kTeamColour[t]);
            // The name gets w - 60 so it stays clear of the right-aligned score.
            set_.drawText(teamLine(box_.teams[t]), name, x + 8, y, w - 60, Align::kLeft, kInk);
            set_.drawText(std::to_string(box_.teams[t].score), name, x, y, w, Align::kRight, kInk);
            set_.skip(h + 1);
        }
        const Font info{set_.fontSize() * 1.05};
        set_.drawText(gameLine(box_), info, x, set_.y() + 2, w, Align::kLeft, kGrey);
        set_.skip(set_.measure("Hg", info)[1] + 5);
        set_.rule(x, set_.y(), w, 1.2, kInk);
        set_.skip(set_.fontSize() * 0.8);
    }

    // The label comes first, then one cell per shown period, then the total.
    std::vector<std::string> periodRow(const std::string& label, const BoxPeriodRow& row) const {
        std::vector<std::string> cells{label};
        for (int v : row.periods) cells.push_back(std::to_string(v));
        cells.push_back(std::to_string(row.total));
        return cells;
    }

    // Goals and shots by period beside the team statistics, one category a row.
    void periodsAndTeamStats() {
        Pane periods;
        periods.columns.push_back({"Goals", Align::kLeft, true});
        for (const std::string& label : box_.periodLabels) periods.columns.push_back({label});
        periods.columns.push_back({"Total"});
        for (int t : {kVisitor, kHome})
            periods.rows.push_back(periodRow(box_.teams[t].id, box_.goals[t]));
        std::vector<std::string> shotsHeader{"Shots"};
        for (const std::string& label : box_.periodLabels) shotsHeader.push_back(label);
        shotsHeader.push_back("Total");
        // The shots header goes in as an ordinary row whose index is recorded in headerRows, so
        // goals and shots share one pane's columns.
        periods.headerRows.push_back(periods.rows.size());
        periods.rows.push_back(shotsHeader);
        for (int t : {kVisitor, kHome})
            periods.rows.push_back(periodRow(box_.teams[t].id, box_.shots[t]));

        Pane stats;
        stats.columns = {{"Team statistics", Align::kLeft, true},
                         {box_.teams[kVisitor].id},
                         {box_.teams[kHome].id}};
        for (const auto& row : box_.teamStats) stats.rows.push_back({row[0], row[1], row[2]});
        set_.tables({periods, stats});
    }

    Pane playerPane(int team) const {
        Pane pane;
        pane.caption = box_.teams[team].name;
        pane.accent = kTeamColour[team];
        // Columns are "#" and Player, then the builder's stat columns, then Min when minutes are
        // shown.
        pane.columns = {{"#", Align::kRight}, {"Player", Align::kLeft, true, true}};
        for (const std::string& title : box_.playerColumns) pane.columns.push_back({title});
        if (box_.minutesShown) pane.columns.push_back({"Min"});
        auto row = [this](const BoxPlayer& player) {
            // The box score's mark of a starter, before the number and the name.
            std::vector<std::string> cells{(player.starter ? "*" : "") + player.uni, player.name};
            cells.insert(cells.end(), player.figures.begin(), player.figures.end());
            if (box_.minutesShown) cells.push_back(player.minutes);
            return cells;
        };
        for (const BoxPlayer& player : box_.players[team]) {
            pane.rows.push_back(row(player));
            // There is one fallback per player row; the totals row added below gets none.
            if (cutWrappedNames_) pane.oneLineFallbacks.push_back(player.cutName);
        }
        pane.rows.push_back(row(box_.playerTotals[team]));
        pane.lastRowIsTotal = true;
        return pane;
    }

    void playerTables() {
        set_.tables({playerPane(kVisitor), playerPane(kHome)});
        // Looks across both teams, so one starter anywhere brings the footnote.
        const bool starters = std::ranges::any_of(box_.players, [](const auto& players) {
            return std::ranges::any_of(players, &BoxPlayer::starter);
        });
        // With both marks the footnote reads "* Starter    Min: minutes played".
        std::string footnote = starters ? "* Starter" : "";
        if (box_.minutesShown)
            footnote += (starters ? "    " : "") + std::string("Min: minutes played");
        if (!footnote.empty()) tableFootnote(footnote);
    }

    // A line in small type right under the tables above, in the gap they leave before the next.
    void tableFootnote(const std::string& text) {
        const Font font{set_.fontSize() * 0.8, false, true};
        const double h = set_.measure(text, font)[1];
        // Draws one font size above the current position, inside the gap below the tables. The
        // skip only adds the part that runs past the current position, never a negative amount.
        const double y = set_.y() - set_.fontSize() + 0.5;
        set_.drawText(text, font, set_.left(), y, set_.width(), Align::kLeft, kGrey);
        set_.skip(std::max(0.0, y + h + 2 - set_.y()));
    }

    Pane goaliePane(int team) const {
        Pane pane;
        pane.caption = box_.teams[team].name;
        pane.accent = kTeamColour[team];
        pane.columns = {
            {"#"}, {"Goalkeeper", Align::kLeft, true, true}, {"Min"}, {"GA"}, {"Saves"}};
        for (const std::string& label : box_.periodLabels) pane.columns.push_back({label});
        pane.columns.push_back({"Dec", Align::kCentre});
        for (const BoxGoalie& goalie : box_.goalies[team]) {
            std::vector<std::string> cells{goalie.uni, goalie.name, goalie.minutes,
                                           std::to_string(goalie.goalsAgainst),
                                           std::to_string(goalie.saves)};
            // Each period column gets a cell, left empty where the goalkeeper has fewer
            // saves-by-period values.
            for (std::size_t p = 0; p < box_.periodLabels.size(); ++p)
                cells.push_back(p < goalie.savesByPeriod.size()
                                    ? std::to_string(goalie.savesByPeriod[p])
                                    : std::string());
            cells.push_back(goalie.decision);
            pane.rows.push_back(std::move(cells));
            if (cutWrappedNames_) pane.oneLineFallbacks.push_back(goalie.cutName);
        }
        return pane;
    }

    void goalieTables() {
        // With no goalkeeper on either side, the goalie tables are left out.
        if (box_.goalies[kVisitor].empty() && box_.goalies[kHome].empty()) return;
        set_.tables({goaliePane(kVisitor), goaliePane(kHome)});
    }

    void scoringAndCautions() {
        set_.mark("Scores/Cautions");
        Pane goals;
        goals.columns = {{"#"},
                         {"Prd", Align::kLeft},
                         {"Time"},
                         {"Team", Align::kLeft},
                         {"Goal", Align::kLeft},
                         {"Assists", Align::kLeft},
                         {"Description", Align::kLeft, true}};
        for (std::size_t i = 0; i < box_.scoring.size(); ++i) {
            const BoxGoal& goal = box_.scoring[i];
            goals.rows.push_back({std::to_string(i + 1), goal.period, goal.clock,
                                  box_.teams[goal.team].id, goal.scorer, goal.assists,
                                  goal.description});
        }
        // A placeholder row keeps the table when no goals were scored.
        if (goals.rows.empty()) goals.rows.push_back({"", "", "", "", "No goals", "", ""});
        set_.tables({goals}, "Scoring summary");
        // The substitutions sit between the scoring summary and the cautions.
        substitutionBlock();

        if (box_.cautions.empty()) return;
        Pane cards;
        cards.columns = {{"Prd", Align::kLeft},
                         {"Time"},
                         {"Card", Align::kCentre},
                         {"Team", Align::kLeft},
                         {"Player", Align::kLeft, true}};
        for (const BoxCaution& caution : box_.cautions)
            cards.rows.push_back({caution.period, caution.clock, caution.card,
                                  box_.teams[caution.team].id, caution.player});
        set_.tables({cards}, "Cautions and ejections");
    }

    // "46' Olive Stroud for Cleo Hart" (or "46' Stroud for Hart"), or the play's text where it
    // names no one on the roster.
    std::string substitutionText(const BoxSubstitution& sub) const {
        std::string text = sub.minute.empty() ? "" : sub.minute + " ";
        // An empty off means on holds the play's text, which is printed as is.
        if (sub.off.empty()) return text + sub.on;
        const bool surnames = substitutionSurnames_;
        return text + (surnames ? sub.onSurname : sub.on) + " for " +
               (surnames ? sub.offSurname : sub.off) + (sub.goalkeeper ? " (GK)" : "");
    }

    // Compact: each team's substitutions in one running paragraph, as match reports list them.
    void substitutionBlock() {
        if (box_.substitutions.empty()) return;
        const Font font{set_.fontSize()};
        const Font team{set_.fontSize(), true};
        // The width of "WWWWW" in bold sets the column for the team's id.
        const double indent = set_.measure("WWWWW", team)[0];
        std::array<std::string, 2> texts;
        for (const BoxSubstitution& sub : box_.substitutions) {
            // The team is used as the index, 0 or 1.
            std::string& text = texts[static_cast<std::size_t>(sub.team)];
            text += (text.empty() ? "" : "  \u00b7  ") + substitutionText(sub);
        }
        std::array<double, 2> heights{};
        for (int t : {kVisitor, kHome})
            if (!texts[t].empty())
                heights[t] = set_.measure(texts[t], font, set_.width() - indent)[1] + 2;
        // The heading is kept with the first team's paragraph that has text.
        set_.heading("Substitutions", heights[kVisitor] > 0 ? heights[kVisitor] : heights[kHome]);
        for (int t : {kVisitor, kHome}) {
            if (texts[t].empty()) continue;
            const double h = heights[t];
            // Asks for room for the whole paragraph before drawing it.
            set_.need(h);
            set_.drawText(box_.teams[t].id, team, set_.left(), set_.y() + 1, indent, Align::kLeft,
                          kInk);
            set_.drawText(texts[t], font, set_.left() + indent, set_.y() + 1, set_.width() - indent,
                          Align::kLeft, kInk);
            set_.skip(h);
        }
        // Leaves a gap of one font size after the block.
        set_.skip(set_.fontSize());
    }

    void officialsAndNotes() {
        std::string text;
        if (!box_.officials.empty()) text = "Officials: " + joined(box_.officials, "; ");
        // The officials line comes first, then each note on its own line.
        for (const std::string& note : box_.notes) text += (text.empty() ? "" : "\n") + note;
        if (text.empty()) return;
        const Font font{set_.fontSize() * 0.9};
        const double pad = 4;
        // The box height is the wrapped text plus the padding above and below.
        const double h = set_.measure(text, font, set_.width() - 2 * pad)[1] + 2 * pad;
        set_.need(h);
        set_.fillRect(set_.left(), set_.y(), set_.width(), h, kShade);
        set_.drawText(text, font, set_.left() + pad, set_.y() + pad, set_.width() - 2 * pad,
                      Align::kLeft, kInk);
        set_.skip(h + set_.fontSize());
    }

    double measuredHeight(const BoxPlay& play, double width) {
        // Width - 8 matches the drawing's indent of 5 and width of w - 8; 1.6 points separate the
        // plays.
        return set_.measure(play.text, playFont(play), width - 8)[1] + 1.6;
    }

    // The height of the next play.
    double nextPlayHeight(const BoxPlay& play, double width) {
        // The first full pass measures and appends. A later pass with the same PlayHeights reads
        // the stored heights, so both passes must visit the plays in the same order.
        if (nextPlay_ == playHeights_.size()) playHeights_.push_back(measuredHeight(play, width));
        return playHeights_[nextPlay_++];
    }

    // A play's wrapped lines start under its text, clear of its clock.
    static Font playFont(const BoxPlay& play) {
        // Goals take the second flag and comments the third. Comments have no hang; every other
        // play hangs by 27.2 points.
        return Font{kPlayFontSize, play.goal, play.comment,
                    play.comment ? 0 : kPlayFontSize * kPlayHangScale};
    }

    // A period's heading band, kept with keepWith points of its plays; marked in the outline
    // under parent unless parent is 0.
    void periodHeading(const std::string& heading, double keepWith, int parent) {
        const Font font{kPlayFontSize * 1.1, true};
        // Six points are added around the heading's text for its band.
        const double height = set_.measure(heading, font)[1] + 6;
        // The band is kept with keepWith points of the plays that follow it.
        set_.columnBlock(height, keepWith, [&](double x, double y, double w) {
            // Continued headings pass 0, so they add no outline entry.
            if (parent != 0) set_.mark(heading, parent, y);
            set_.fillRect(x, y + 1, w, height - 3, kHeaderShade);
            set_.drawText(heading, font, x + 3, y + 2.5, w - 6, Align::kLeft, kInk);
        });
    }

    void playPeriod(const BoxPlayPeriod& period, int parent) {
        const double width = set_.columnWidth();
        // The first play is measured directly rather than through nextPlayHeight, so the stored
        // index does not move.
        const double first = period.plays.empty() ? 0 : measuredHeight(period.plays.front(), width);
        periodHeading(period.heading, first, parent);
        for (const BoxPlay& play : period.plays) {
            const double h = nextPlayHeight(play, width);
            // A reader who turns the sheet mid-period is told which period goes on.
            if (set_.columnBlockStartsSheet(h, 0)) {
                set_.newSheet();
                periodHeading(period.heading + ", continued", h, 0);
            }
            set_.columnBlock(h, 0, [&](double x, double y, double w) {
                if (play.goal) {
                    // A goal gets a shaded band and a 2-point bar in its team's colour.
                    set_.fillRect(x, y, w, h, kGoalShade);
                    set_.fillRect(x, y, 2, h, kTeamColour[play.team]);
                }
                set_.drawText(play.text, playFont(play), x + 5, y + 0.8, w - 8,
                              play.comment ? Align::kCentre : Align::kLeft,
                              play.comment ? kGrey : kInk);
            });
        }
    }

    const BoxScore& box_;
    Typesetter& set_;
    bool cutWrappedNames_;
    bool substitutionSurnames_;
    PlayHeights& playHeights_;
    std::size_t nextPlay_ = 0;
};

std::string documentTitleOf(const BoxScore& box) {
    // For example "Visitors at Home, 12 May" when a date is given.
    std::string title = box.teams[kVisitor].name + " at " + box.teams[kHome].name;
    if (!box.date.empty()) title += ", " + box.date;
    return title;
}

struct Pass {
    int sheets = 0;
    int boxSheets = 0;     // the box score's
    int wrappedNames = 0;  // in the box score's tables
    std::vector<Mark> marks;
};

// drawing false only measures. boxOnly stops after the box score, and sheetCount is handed to the
// typesetter.
Pass setDocument(cairo_t* cr, const BoxScore& box, PaperSize paper, Setting setting, bool drawing,
                 int sheetCount, bool boxOnly, PlayHeights& playHeights) {
    Typesetter set(cr, paper, setting.size, drawing, sheetCount);
    BoxScoreSheets sheets(box, set, setting, playHeights);
    set.setRunningTexts({}, documentTitleOf(box) + "    ");
    sheets.boxScore();
    Pass pass;
    // The sheet count is read before the play-by-play, so it covers only the box score.
    pass.boxSheets = set.sheet();
    // Wrapped lines are counted over the box score's tables alone.
    pass.wrappedNames = set.wrappedLines();
    if (!boxOnly) {
        set.setRunningTexts(documentTitleOf(box) + " \u2014 play-by-play",
                            documentTitleOf(box) + "    ");
        sheets.playByPlay();
    }
    set.finish();
    // The total covers the play-by-play too.
    pass.sheets = set.sheet();
    pass.marks = set.marks();
    return pass;
}

// The size at which the box score takes one sheet: the largest at which every name is on one
// line, else the largest at all; none when it takes more at every size.
std::optional<Setting> oneSheetSetting(cairo_t* cr, const BoxScore& box, PaperSize paper,
                                       Setting names) {
    // Box-only passes set no plays, so an empty store is enough.
    PlayHeights none;
    std::optional<Setting> fits;
    for (const double size : kBoxFontSizes) {
        Setting setting = names;
        setting.size = size;
        const Pass pass = setDocument(cr, box, paper, setting, false, 0, true, none);
        // If 9 points fits with wrapped names and 8 fits without any, 8 is returned. If no size is
        // free of wrapped names, the first that fits is returned.
        if (pass.boxSheets != 1) continue;
        if (pass.wrappedNames == 0) return setting;
        if (!fits) fits = setting;
    }
    return fits;
}

// With names as the file writes them at the size that keeps the box score to one sheet; when
// only that keeps it to one sheet, with the substitutions' players by surname, then also with
// the names that would wrap cut to the roster's field; when nothing does, as written at the
// largest size, as it then runs on anyway.
Setting settingOf(cairo_t* cr, const BoxScore& box, PaperSize paper) {
    const bool substitutions = !box.substitutions.empty();
    for (const Setting names :
         {Setting{0, false, false}, Setting{0, false, true}, Setting{0, true, true}}) {
        // Surnames alone are skipped when there are no substitutions, since they would change
        // nothing. The third setting still runs because it also cuts names.
        if (names.substitutionSurnames && !substitutions && !names.cutWrappedNames) continue;
        if (const std::optional<Setting> setting = oneSheetSetting(cr, box, paper, names))
            return *setting;
    }
    // When nothing fits, the default applies: the largest size with names as written.
    return {};
}

void addOutline(cairo_surface_t* surface, const std::vector<Mark>& marks) {
    // ids[0] is the outline root and ids[i + 1] belongs to mark i. A mark's parent must be 0 or
    // the 1-based position of an earlier mark.
    std::vector<int> ids(marks.size() + 1, CAIRO_PDF_OUTLINE_ROOT);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        // Each entry links to the mark's sheet at its vertical position.
        const std::string link =
            "page=" + std::to_string(mark.sheet) + " pos=[0 " + std::to_string(mark.y) + "]";
        // Top-level entries start open; nested ones start closed.
        const int flags = mark.parent == 0 ? CAIRO_PDF_OUTLINE_FLAG_OPEN : 0;
        ids[i + 1] = cairo_pdf_surface_add_outline(surface, ids[mark.parent], mark.title.c_str(),
                                                   link.c_str(),
                                                   static_cast<cairo_pdf_outline_flags_t>(flags));
    }
}

cairo_status_t paintBoxScore(cairo_surface_t* surface, const BoxScore& box, PaperSize paper,
                             int& sheets) {
    // The context is destroyed on return, after its status has been read.
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface),
                                                                &cairo_destroy);
    const Setting setting = settingOf(cr.get(), box, paper);
    PlayHeights playHeights;
    const int count =
        setDocument(cr.get(), box, paper, setting, false, 0, false, playHeights).sheets;
    const Pass drawn = setDocument(cr.get(), box, paper, setting, true, count, false, playHeights);
    addOutline(surface, drawn.marks);
    sheets = drawn.sheets;
    // Returns the context's status, which carries any drawing error.
    return cairo_status(cr.get());
}

}  // namespace

PdfResult boxScorePdf(const BoxScore& box, Paper paper, std::string& bytes) {
    return renderPdf(paperSize(paper), bytes, [&](cairo_surface_t* surface, int& sheets) {
        // The metadata is set before painting.
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                       documentTitleOf(box).c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT,
                                       "Box score and play-by-play");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kelvo");
        return paintBoxScore(surface, box, paperSize(paper), sheets);
    });
}

PdfResult writeBoxScorePdf(const BoxScore& box, const std::string& path, Paper paper) {
    std::string bytes;
    const PdfResult drawn = boxScorePdf(box, paper, bytes);
    // The result of drawing is passed along with the bytes to the file writer.
    return writePdfFile(path, bytes, drawn);
}

}  // namespace kelvo
