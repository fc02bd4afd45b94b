#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "pdf/paper.h"

namespace kelvo {

struct Colour {
    double r = 0, g = 0, b = 0;
};

inline constexpr Colour kInk{0.1, 0.1, 0.1};
inline constexpr Colour kGrey{0.4, 0.4, 0.4};
inline constexpr Colour kRule{0.55, 0.55, 0.55};
inline constexpr Colour kShade{0.94, 0.94, 0.94};
inline constexpr Colour kHeaderShade{0.86, 0.86, 0.86};
inline constexpr Colour kGoalShade{1.0, 0.96, 0.70};

struct Font {
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
    double hang = 0;  // lines after a wrapped text's first start this much further in
};

enum class Align { kLeft, kRight, kCentre };

struct Column {
    std::string title;
    Align align = Align::kRight;
    bool flexible = false;  // takes the room the others leave, its texts wrapped
    bool oneLine = false;   // its texts (names) read best unwrapped: wraps are counted
};

// One table beside others: a caption band in its accent colour, a header row, then rows.
struct Pane {
    std::string caption;
    Colour accent = kRule;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
    bool lastRowIsTotal = false;
    std::vector<std::size_t> headerRows;  // rows inside the table set as its header is
    // Per row, a shorter text for the oneLine column, set instead where its own would wrap.
    std::vector<std::string> oneLineFallbacks;
};

// A place in the document for the outline: the sheet (from 1) and the distance from its top.
struct Mark {
    std::string title;
    int sheet = 1;
    double y = 0;
    int parent = 0;  // 0 at the top level, else the number of the mark it belongs to (from 1)
};

// Sets text on sheets of one paper size with Pango: paragraphs, ruled tables side by side that
// repeat their header on a new sheet, headings kept with what follows, and two-column text. With
// drawing off it only measures, so that a first pass can count the sheets.
class Typesetter {
public:
    Typesetter(cairo_t* cr, PaperSize paper, double fontSize, bool drawing, int sheetCount);
    ~Typesetter();
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    double fontSize() const { return size_; }
    int sheet() const { return sheet_; }
    double y() const { return y_; }
    double left() const { return left_; }
    double width() const { return width_; }
    const std::vector<Mark>& marks() const { return marks_; }
    // How many texts of oneLine columns were wrapped.
    int wrappedLines() const { return wrappedLines_; }

    // Adds an outline entry on this sheet at y (here when y < 0); returns its number.
    int mark(const std::string& title, int parent = 0, double y = -1);

    // Measures a text set in font, wrapped at width when width > 0: its width and height.
    std::array<double, 2> measure(const std::string& text, Font font, double width = -1);
    void drawText(const std::string& text, Font font, double x, double y, double width, Align align,
                  Colour colour);
    void fillRect(double x, double y, double w, double h, Colour colour);
    void rule(double x, double y, double w, double thickness, Colour colour);

    // Starts a new sheet unless height still fits on this one.
    void need(double height);
    void newSheet();
    void skip(double height) { y_ += height; }

    // A section heading, kept on the sheet with keepWith points of what follows.
    void heading(const std::string& text, double keepWith);
    double headingHeight();

    // Tables side by side, each as wide as its share of the width, each setting its rows under
    // its own header. The heading (if any) stays with the headers and the first rows.
    void tables(std::vector<Pane> panes, const std::string& headingText = {});

    // Text in two columns: a block of height is never parted, and starts a new column unless
    // keepWith points more fit below it. draw(x, y, width) paints it.
    void columnBlock(double height, double keepWith,
                     const std::function<void(double x, double y, double w)>& draw);
    // Whether columnBlock(height, keepWith) would start a new sheet.
    bool columnBlockStartsSheet(double height, double keepWith) const;
    double columnWidth() const;
    void startColumns();
    void endColumns();

    // The line atop every sheet after the first, and the footer's words before "Page 2 of 7".
    void setRunningTexts(std::string head, std::string foot);

    // Closes the last sheet.
    void finish();

private:
    void setLayout(const std::string& text, Font font, double width);
    bool columnBreaks(double height, double keepWith) const;
    void footer();
    std::vector<std::vector<double>> columnWidths(const std::vector<Pane>& panes, double paneWidth);
    struct TableSet;
    void useFallbacks(Pane& pane, const std::vector<double>& widths);
    double rowHeight(const Pane& pane, const std::vector<double>& widths, std::size_t r);
    void tableHeader(const TableSet& set, const std::vector<std::size_t>& next, bool later);
    void tableRow(const TableSet& set, std::size_t p, std::size_t r, double y);
    double tableRowsOnSheet(const TableSet& set, std::vector<std::size_t>& next);

    cairo_t* cr_;
    PangoLayout* layout_;
    PaperSize paper_;
    double size_;
    bool drawing_;
    int sheetCount_;
    int sheet_ = 1;
    double top_, bottom_, left_, width_;
    double y_;
    // Two-column text: the column being filled, its top on this sheet.
    int column_ = 0;
    double columnTop_ = 0;
    bool inColumns_ = false;
    std::vector<Mark> marks_;
    int wrappedLines_ = 0;
    std::string runningHead_;
    std::string runningFoot_;
};

}  // namespace kelvo
