/*
 * Lays out a document on cairo sheets through one shared Pango layout, moving a cursor y_ down
 * each sheet and advancing sheet_ in newSheet. need, heading, tables and columnBlock measure what
 * they will set and call newSheet when it would cross bottom_, which stops above the footer space.
 * Tables are set in phases: columnWidths, useFallbacks and rowHeight fix every measure into a
 * TableSet, then tableHeader and tableRowsOnSheet alternate with newSheet until every pane's rows
 * are set. With drawing_ false each paint call returns early while y_ and sheet_ still advance, so
 * a measuring pass yields the sheet count a drawing pass prints in each footer; finish closes the
 * last sheet.
 */
#include "pdf/typesetter.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr double kMargin = 36;        // half an inch on every side
constexpr double kFooterSpace = 18;   // the footer's line below the text
constexpr double kCellPadding = 2.5;  // left and right of a cell's text
constexpr double kRowPadding = 1.2;   // above and below a cell's text
constexpr double kPaneGap = 14;       // between tables side by side
constexpr double kColumnGap = 16;     // between the two columns of text
constexpr double kAccentBar = 1.6;    // the team colour's line above a table
constexpr double kMinFlexible = 48;   // a name column is never narrower
// Headings are set bold at 1.25 times the body size, e.g. 10 points for an 8-point body.
constexpr double kHeadingScale = 1.25;

}  // namespace

// bottom_ leaves kFooterSpace above the bottom margin for the footer line; on an 842-point-high
// sheet it is 842 - 36 - 18 = 788.
Typesetter::Typesetter(cairo_t* cr, PaperSize paper, double fontSize, bool drawing, int sheetCount)
    : cr_(cr),
      layout_(pango_cairo_create_layout(cr)),
      paper_(paper),
      size_(fontSize),
      drawing_(drawing),
      sheetCount_(sheetCount),
      top_(kMargin),
      bottom_(paper.height - kMargin - kFooterSpace),
      left_(kMargin),
      width_(paper.width - 2 * kMargin),
      y_(kMargin) {}

// Releases only the layout the constructor created; cr_ is not released here.
Typesetter::~Typesetter() {
    g_object_unref(layout_);
}

// The returned number is marks_'s size after the push, so the first mark is 1, matching
// Mark::parent's count from 1 so that a later mark can name this one as its parent.
int Typesetter::mark(const std::string& title, int parent, double y) {
    marks_.push_back({title, sheet_, y < 0 ? y_ : y, parent});
    return static_cast<int>(marks_.size());
}

void Typesetter::setRunningTexts(std::string head, std::string foot) {
    runningHead_ = std::move(head);
    runningFoot_ = std::move(foot);
}

// Every measure and draw reuses this one layout, so each call resets font, width, wrap, indent and
// text. A width of 0 or less becomes -1, which turns wrapping off; the negative indent makes Pango
// indent every line after the first by font.hang.
void Typesetter::setLayout(const std::string& text, Font font, double width) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, "DejaVu Sans");
    pango_font_description_set_weight(description,
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);
    pango_layout_set_width(layout_, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(layout_, static_cast<int>(-font.hang * PANGO_SCALE));
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
}

// Returns {width, height} in points, converted from Pango units; with width > 0 the height counts
// every wrapped line.
std::array<double, 2> Typesetter::measure(const std::string& text, Font font, double width) {
    setLayout(text, font, width);
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout_, &w, &h);
    return {static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE};
}

void Typesetter::drawText(const std::string& text, Font font, double x, double y, double width,
                          Align align, Colour colour) {
    if (!drawing_ || text.empty()) return;
    setLayout(text, font, width);
    pango_layout_set_alignment(layout_, align == Align::kRight    ? PANGO_ALIGN_RIGHT
                                        : align == Align::kCentre ? PANGO_ALIGN_CENTER
                                                                  : PANGO_ALIGN_LEFT);
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout_);
    // Put back to left because the layout is shared and setLayout does not reset alignment.
    pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
}

void Typesetter::fillRect(double x, double y, double w, double h, Colour colour) {
    if (!drawing_) return;
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
}

// The rule is centred on y: thickness 0.8 at y 100 fills from 99.6 to 100.4.
void Typesetter::rule(double x, double y, double w, double thickness, Colour colour) {
    fillRect(x, y - thickness / 2, w, thickness, colour);
}

// While y_ is still at top_ nothing moves on, so a block taller than a sheet is set where it is
// rather than pushed to a further sheet.
void Typesetter::need(double height) {
    if (y_ > top_ + 0.01 && y_ + height > bottom_) newSheet();
}

// The total is sheetCount_ as passed in, not counted here; the line sits 1.2 font sizes above the
// bottom margin.
void Typesetter::footer() {
    const Font font{size_ * 0.9};
    const std::string text =
        runningFoot_ + "Page " + std::to_string(sheet_) + " of " + std::to_string(sheetCount_);
    drawText(text, font, left_, paper_.height - kMargin - font.size * 1.2, width_, Align::kCentre,
             kGrey);
}

// The footer is drawn before cairo_show_page, so it lands on the sheet being closed with its
// number read before sheet_ grows. The running head, when set, then takes its height plus 2
// points, a rule and 4 points more, and columnTop_ and column_ are reset below it so two-column
// text resumes in the left column.
void Typesetter::newSheet() {
    footer();
    if (drawing_) cairo_show_page(cr_);
    ++sheet_;
    y_ = top_;
    if (!runningHead_.empty()) {
        const Font font{size_ * 0.9, false, true};
        drawText(runningHead_, font, left_, y_, width_, Align::kLeft, kGrey);
        y_ += measure(runningHead_, font)[1] + 2;
        rule(left_, y_, width_, 0.4, kRule);
        y_ += 4;
    }
    columnTop_ = y_;
    column_ = 0;
}

// Called once after everything is set; without it the last sheet gets no footer and is never
// shown.
void Typesetter::finish() {
    footer();
    if (drawing_) cairo_show_page(cr_);
}

// The 5 points are the 2 heading() adds above the text, 1 below it and 2 below the rule; "Hg"
// gives a full line height with ascender and descender.
double Typesetter::headingHeight() {
    return measure("Hg", Font{size_ * kHeadingScale, true})[1] + 5;
}

// keepWith joins the heading's height in one need() so a heading is not left at the foot of a
// sheet apart from what follows.
void Typesetter::heading(const std::string& text, double keepWith) {
    need(headingHeight() + keepWith);
    const Font font{size_ * kHeadingScale, true};
    y_ += 2;
    drawText(text, font, left_, y_, width_, Align::kLeft, kInk);
    y_ += measure(text, font)[1] + 1;
    rule(left_, y_, width_, 0.8, kInk);
    y_ += 2;
}

// Each column is as wide as its widest text, title or cell, measured bold so that bold total and
// header rows fit, plus kCellPadding on each side; cells missing from short rows are skipped.
// Flexible columns are then given what the fixed ones leave of paneWidth, at least kMinFlexible:
// paneWidth 254 with fixed columns of 120 leaves 134.
std::vector<std::vector<double>> Typesetter::columnWidths(const std::vector<Pane>& panes,
                                                          double paneWidth) {
    std::vector<std::vector<double>> widths;
    for (const Pane& pane : panes) {
        std::vector<double> w(pane.columns.size(), 0);
        for (std::size_t c = 0; c < pane.columns.size(); ++c) {
            w[c] = measure(pane.columns[c].title, Font{size_, true})[0];
            for (const auto& row : pane.rows)
                if (c < row.size()) w[c] = std::max(w[c], measure(row[c], Font{size_, true})[0]);
            w[c] += 2 * kCellPadding;
        }
        double fixed = 0;
        for (std::size_t c = 0; c < w.size(); ++c)
            if (!pane.columns[c].flexible) fixed += w[c];
        for (std::size_t c = 0; c < w.size(); ++c)
            if (pane.columns[c].flexible) w[c] = std::max(kMinFlexible, paneWidth - fixed);
        widths.push_back(std::move(w));
    }
    return widths;
}

// The measures of one call of tables(), shared by its steps.
struct Typesetter::TableSet {
    std::vector<Pane> panes;
    double paneWidth = 0;
    std::vector<std::vector<double>> widths;      // per pane, per column
    std::vector<std::vector<double>> rowHeights;  // per pane, per row
    double captionHeight = 0;
    double headerHeight = 0;

    // Each earlier pane takes paneWidth plus kPaneGap: left 36, paneWidth 254 and p 1 give 304.
    double paneLeft(double left, std::size_t p) const {
        return left + static_cast<double>(p) * (paneWidth + kPaneGap);
    }
};

// A oneLine column's text is swapped for its row's fallback when, wrapped at the column's inner
// width, it is over 1.5 lines tall, i.e. two lines or more; empty fallbacks and rows past the
// fallback list are left alone. It runs before rowHeight so heights measure the text that is
// drawn.
void Typesetter::useFallbacks(Pane& pane, const std::vector<double>& widths) {
    const Font plain{size_};
    const double line = measure("Hg", plain)[1];
    for (std::size_t c = 0; c < pane.columns.size(); ++c) {
        if (!pane.columns[c].oneLine) continue;
        for (std::size_t r = 0; r < pane.rows.size() && r < pane.oneLineFallbacks.size(); ++r) {
            std::string& text = pane.rows[r][c];
            const std::string& fallback = pane.oneLineFallbacks[r];
            if (!fallback.empty() &&
                measure(text, plain, widths[c] - 2 * kCellPadding)[1] > line * 1.5)
                text = fallback;
        }
    }
}

double Typesetter::rowHeight(const Pane& pane, const std::vector<double>& widths, std::size_t r) {
    const Font plain{size_};
    const double line = measure("Hg", plain)[1];
    double h = line;
    for (std::size_t c = 0; c < pane.columns.size() && c < pane.rows[r].size(); ++c) {
        if (!pane.columns[c].flexible) continue;
        const double cell = measure(pane.rows[r][c], plain, widths[c] - 2 * kCellPadding)[1];
        if (pane.columns[c].oneLine && cell > line * 1.5) ++wrappedLines_;
        h = std::max(h, cell);
    }
    return h + 2 * kRowPadding;
}

// The caption and header of every pane, or on a later sheet of every pane with rows left.
void Typesetter::tableHeader(const TableSet& set, const std::vector<std::size_t>& next,
                             bool later) {
    const Font bold{size_, true};
    for (std::size_t p = 0; p < set.panes.size(); ++p) {
        const Pane& pane = set.panes[p];
        // On a later sheet, panes whose rows are all set (next[p] past the end) get no header.
        if (later && next[p] >= pane.rows.size()) continue;
        double x = set.paneLeft(left_, p);
        double y = y_;
        if (set.captionHeight > 0) {
            // The bar's centre is half its thickness down so its top edge sits at y; the caption
            // follows 1 point below it.
            rule(x, y + kAccentBar / 2, set.paneWidth, kAccentBar, pane.accent);
            drawText(pane.caption, bold, x + kCellPadding, y + kAccentBar + 1, set.paneWidth,
                     Align::kLeft, kInk);
            y += set.captionHeight;
        } else {
            rule(x, y, set.paneWidth, 0.8, pane.accent);
        }
        fillRect(x, y, set.paneWidth, set.headerHeight, kHeaderShade);
        for (std::size_t c = 0; c < pane.columns.size(); ++c) {
            drawText(pane.columns[c].title, bold, x + kCellPadding, y + kRowPadding,
                     set.widths[p][c] - 2 * kCellPadding, pane.columns[c].align, kInk);
            x += set.widths[p][c];
        }
    }
    // y_ moves by caption and header even when a pane was skipped, so every pane's rows start on
    // the same line.
    y_ += set.captionHeight + set.headerHeight;
}

// The last row of a lastRowIsTotal pane is ruled above and bold; listed header rows get the
// header's shade and bold; other rows are shaded at odd r (the 2nd, 4th, ...), giving stripes. A
// pane's last row gets a rule below it.
void Typesetter::tableRow(const TableSet& set, std::size_t p, std::size_t r, double y) {
    const Pane& pane = set.panes[p];
    const double h = set.rowHeights[p][r];
    const double left = set.paneLeft(left_, p);
    const bool total = pane.lastRowIsTotal && r + 1 == pane.rows.size();
    const bool header =
        std::find(pane.headerRows.begin(), pane.headerRows.end(), r) != pane.headerRows.end();
    if (total) {
        rule(left, y, set.paneWidth, 0.6, kInk);
    } else if (header) {
        fillRect(left, y, set.paneWidth, h, kHeaderShade);
    } else if (r % 2 == 1) {
        fillRect(left, y, set.paneWidth, h, kShade);
    }
    double x = left;
    for (std::size_t c = 0; c < pane.columns.size() && c < pane.rows[r].size(); ++c) {
        drawText(pane.rows[r][c], Font{size_, total || header}, x + kCellPadding, y + kRowPadding,
                 set.widths[p][c] - 2 * kCellPadding, pane.columns[c].align, kInk);
        x += set.widths[p][c];
    }
    if (r + 1 == pane.rows.size()) rule(left, y + h, set.paneWidth, 0.6, kRule);
}

// Each pane sets its rows one under the other, as many as fit from here down, whatever the rows
// beside them: a name that wraps in one team's table leaves no gap in the other's.
double Typesetter::tableRowsOnSheet(const TableSet& set, std::vector<std::size_t>& next) {
    double lowest = y_;
    for (std::size_t p = 0; p < set.panes.size(); ++p) {
        double y = y_;
        // r is a reference into next, so where each pane stops is kept for the next sheet.
        for (std::size_t& r = next[p]; r < set.panes[p].rows.size(); ++r) {
            const double h = set.rowHeights[p][r];
            // A row taller than a sheet still takes one of its own.
            if (y + h > bottom_ && y > y_) break;
            tableRow(set, p, r, y);
            y += h;
        }
        // The lowest pane bottom is returned so what follows goes under the longest table.
        lowest = std::max(lowest, y);
    }
    return lowest;
}

void Typesetter::tables(std::vector<Pane> panes, const std::string& headingText) {
    TableSet set;
    // With width_ 523 and two panes, each is (523 - 14) / 2 = 254.5 wide.
    set.paneWidth = (width_ - kPaneGap * static_cast<double>(panes.size() - 1)) /
                    static_cast<double>(panes.size());
    set.widths = columnWidths(panes, set.paneWidth);
    const double lineHeight = measure("Hg", Font{size_})[1];
    const bool captions =
        std::any_of(panes.begin(), panes.end(), [](const Pane& p) { return !p.caption.empty(); });
    // The caption band is reserved in every pane once any pane has a caption, so all headers line
    // up.
    set.captionHeight = captions ? measure("Hg", Font{size_, true})[1] + kAccentBar + 2 : 0;
    set.headerHeight = lineHeight + 2 * kRowPadding;
    double firstRow = 0;
    set.rowHeights.resize(panes.size());
    for (std::size_t p = 0; p < panes.size(); ++p) {
        // Fallbacks change this copy of the panes before heights are taken; the panes move into
        // set only afterwards.
        useFallbacks(panes[p], set.widths[p]);
        for (std::size_t r = 0; r < panes[p].rows.size(); ++r)
            set.rowHeights[p].push_back(rowHeight(panes[p], set.widths[p], r));
        if (!panes[p].rows.empty()) firstRow = std::max(firstRow, set.rowHeights[p].front());
    }
    set.panes = std::move(panes);

    // start is the least that must fit together: caption, header and the tallest first row, so no
    // header is left without a row. heading() keeps the heading with it, and need() covers the
    // case without a heading.
    const double start = set.captionHeight + set.headerHeight + firstRow;
    if (!headingText.empty()) heading(headingText, start);
    need(start);
    std::vector<std::size_t> next(set.panes.size(), 0);
    // Each pass sets headers and as many rows as fit; a new sheet starts only while some pane has
    // rows left, and there the headers repeat for those panes.
    for (bool later = false;; later = true) {
        tableHeader(set, next, later);
        y_ = tableRowsOnSheet(set, next);
        bool done = true;
        for (std::size_t p = 0; p < set.panes.size(); ++p)
            done = done && next[p] >= set.panes[p].rows.size();
        if (done) break;
        newSheet();
    }
    y_ += size_;
}

// E.g. width_ 523 gives columns of (523 - 16) / 2 = 253.5.
double Typesetter::columnWidth() const {
    return (width_ - kColumnGap) / 2;
}

void Typesetter::startColumns() {
    inColumns_ = true;
    column_ = 0;
    columnTop_ = y_;
}

void Typesetter::endColumns() {
    inColumns_ = false;
}

// A block at the top of its column never breaks, so one taller than the column is set there rather
// than moved on.
bool Typesetter::columnBreaks(double height, double keepWith) const {
    return y_ > columnTop_ + 0.01 && y_ + height + keepWith > bottom_;
}

bool Typesetter::columnBlockStartsSheet(double height, double keepWith) const {
    return column_ == 1 && columnBreaks(height, keepWith);
}

// A block that does not fit with keepWith below it moves to the top of the right column, or from
// the right column to a new sheet's left column. x adds a column and a gap per column: with width_
// 523 the right column starts 253.5 + 16 = 269.5 in from left_.
void Typesetter::columnBlock(double height, double keepWith,
                             const std::function<void(double x, double y, double w)>& draw) {
    if (columnBreaks(height, keepWith)) {
        if (column_ == 0) {
            column_ = 1;
            y_ = columnTop_;
        } else {
            newSheet();
        }
    }
    draw(left_ + column_ * (columnWidth() + kColumnGap), y_, columnWidth());
    y_ += height;
}

}  // namespace kelvo
