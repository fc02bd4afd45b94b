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
constexpr double kHeadingScale = 1.25;

}  // namespace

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

Typesetter::~Typesetter() {
    g_object_unref(layout_);
}

int Typesetter::mark(const std::string& title, int parent, double y) {
    marks_.push_back({title, sheet_, y < 0 ? y_ : y, parent});
    return static_cast<int>(marks_.size());
}

void Typesetter::setRunningTexts(std::string head, std::string foot) {
    runningHead_ = std::move(head);
    runningFoot_ = std::move(foot);
}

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
    pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
}

void Typesetter::fillRect(double x, double y, double w, double h, Colour colour) {
    if (!drawing_) return;
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
}

void Typesetter::rule(double x, double y, double w, double thickness, Colour colour) {
    fillRect(x, y - thickness / 2, w, thickness, colour);
}

void Typesetter::need(double height) {
    if (y_ > top_ + 0.01 && y_ + height > bottom_) newSheet();
}

void Typesetter::footer() {
    const Font font{size_ * 0.9};
    const std::string text =
        runningFoot_ + "Page " + std::to_string(sheet_) + " of " + std::to_string(sheetCount_);
    drawText(text, font, left_, paper_.height - kMargin - font.size * 1.2, width_, Align::kCentre,
             kGrey);
}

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

void Typesetter::finish() {
    footer();
    if (drawing_) cairo_show_page(cr_);
}

double Typesetter::headingHeight() {
    return measure("Hg", Font{size_ * kHeadingScale, true})[1] + 5;
}

void Typesetter::heading(const std::string& text, double keepWith) {
    need(headingHeight() + keepWith);
    const Font font{size_ * kHeadingScale, true};
    y_ += 2;
    drawText(text, font, left_, y_, width_, Align::kLeft, kInk);
    y_ += measure(text, font)[1] + 1;
    rule(left_, y_, width_, 0.8, kInk);
    y_ += 2;
}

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

void Typesetter::tables(std::vector<Pane> panes, const std::string& headingText) {
    const double paneWidth = (width_ - kPaneGap * static_cast<double>(panes.size() - 1)) /
                             static_cast<double>(panes.size());
    const std::vector<std::vector<double>> widths = columnWidths(panes, paneWidth);
    const Font plain{size_};
    const Font bold{size_, true};
    const double lineHeight = measure("Hg", plain)[1];
    const bool captions =
        std::any_of(panes.begin(), panes.end(), [](const Pane& p) { return !p.caption.empty(); });
    const double captionHeight = captions ? measure("Hg", bold)[1] + kAccentBar + 2 : 0;
    const double headerHeight = lineHeight + 2 * kRowPadding;

    std::size_t rowCount = 0;
    for (const Pane& pane : panes) rowCount = std::max(rowCount, pane.rows.size());
    auto rowHeight = [&](std::size_t r) {
        double h = lineHeight;
        for (std::size_t p = 0; p < panes.size(); ++p) {
            if (r >= panes[p].rows.size()) continue;
            for (std::size_t c = 0; c < panes[p].columns.size() && c < panes[p].rows[r].size(); ++c)
                if (panes[p].columns[c].flexible)
                    h = std::max(
                        h, measure(panes[p].rows[r][c], plain, widths[p][c] - 2 * kCellPadding)[1]);
        }
        return h + 2 * kRowPadding;
    };

    auto drawHeader = [&]() {
        for (std::size_t p = 0; p < panes.size(); ++p) {
            const Pane& pane = panes[p];
            double x = left_ + static_cast<double>(p) * (paneWidth + kPaneGap);
            double y = y_;
            if (captions) {
                rule(x, y + kAccentBar / 2, paneWidth, kAccentBar, pane.accent);
                drawText(pane.caption, bold, x + kCellPadding, y + kAccentBar + 1, paneWidth,
                         Align::kLeft, kInk);
                y += captionHeight;
            } else {
                rule(x, y, paneWidth, 0.8, pane.accent);
            }
            fillRect(x, y, paneWidth, headerHeight, kHeaderShade);
            for (std::size_t c = 0; c < pane.columns.size(); ++c) {
                drawText(pane.columns[c].title, bold, x + kCellPadding, y + kRowPadding,
                         widths[p][c] - 2 * kCellPadding, pane.columns[c].align, kInk);
                x += widths[p][c];
            }
        }
        y_ += captionHeight + headerHeight;
    };

    const double firstRow = rowCount > 0 ? rowHeight(0) : 0;
    if (!headingText.empty()) heading(headingText, captionHeight + headerHeight + firstRow);
    need(captionHeight + headerHeight + firstRow);
    drawHeader();
    for (std::size_t r = 0; r < rowCount; ++r) {
        const double h = rowHeight(r);
        if (y_ + h > bottom_) {
            newSheet();
            drawHeader();
        }
        for (std::size_t p = 0; p < panes.size(); ++p) {
            const Pane& pane = panes[p];
            if (r >= pane.rows.size()) continue;
            double x = left_ + static_cast<double>(p) * (paneWidth + kPaneGap);
            const bool total = pane.lastRowIsTotal && r + 1 == pane.rows.size();
            const bool header = std::find(pane.headerRows.begin(), pane.headerRows.end(), r) !=
                                pane.headerRows.end();
            if (total) {
                rule(x, y_, paneWidth, 0.6, kInk);
            } else if (header) {
                fillRect(x, y_, paneWidth, h, kHeaderShade);
            } else if (r % 2 == 1) {
                fillRect(x, y_, paneWidth, h, kShade);
            }
            for (std::size_t c = 0; c < pane.columns.size() && c < pane.rows[r].size(); ++c) {
                drawText(pane.rows[r][c], total || header ? bold : plain, x + kCellPadding,
                         y_ + kRowPadding, widths[p][c] - 2 * kCellPadding, pane.columns[c].align,
                         kInk);
                x += widths[p][c];
            }
            if (r + 1 == pane.rows.size())
                rule(left_ + static_cast<double>(p) * (paneWidth + kPaneGap), y_ + h, paneWidth,
                     0.6, kRule);
        }
        y_ += h;
    }
    y_ += size_;
}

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

void Typesetter::columnBlock(double height, double keepWith,
                             const std::function<void(double x, double y, double w)>& draw) {
    if (y_ > columnTop_ + 0.01 && y_ + height + keepWith > bottom_) {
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
