#include "pdf/document_layout.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr double kMargin = 48;         // two thirds of an inch on every side
constexpr double kFooterSpace = 24;    // below the text, above the bottom margin
constexpr double kLargestFont = 9.5;   // points
constexpr double kSmallestFont = 6;    // smaller is no longer readable on paper
constexpr double kLineSpacing = 1.25;  // baseline to baseline, in font sizes
constexpr double kTitleScale = 1.6;    // the title's font size, in text font sizes
constexpr double kHeadingSpace = 2;    // a heading's height, in text lines

std::size_t widestLine(const GameDocument& document) {
    std::size_t widest = 1;
    for (const std::string& line : document.title) widest = std::max(widest, line.size());
    for (const PageLines& page : document.pages)
        for (const PageRow& row : page.rows)
            for (const std::string& line : row.lines) widest = std::max(widest, line.size());
    return widest;
}

class Layouter {
public:
    explicit Layouter(DocumentLayout& layout) : out_(layout) {
        top_ = out_.margin;
        bottom_ = out_.paper.height - out_.margin - kFooterSpace;
        newSheet();
    }

    void title(const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool first = i == 0;
            const double height = out_.lineHeight * (first ? kTitleScale : 1.0);
            place(first ? PlacedLine::Kind::kTitle : PlacedLine::Kind::kSubtitle, lines[i], height,
                  false);
        }
        y_ += out_.lineHeight;
    }

    void page(const PageLines& page) {
        const double headingHeight = out_.lineHeight * kHeadingSpace;
        const double firstRow =
            page.rows.empty() ? 0 : rowHeight(page.rows.front()) * out_.lineHeight;
        if (!fits(headingHeight + firstRow)) newSheet();
        y_ += out_.lineHeight * (kHeadingSpace - 1);
        place(PlacedLine::Kind::kHeading, page.caption, out_.lineHeight, false);
        for (const PageRow& row : page.rows) this->row(row);
        y_ += out_.lineHeight;
    }

private:
    // The sheet lines a row takes.
    std::size_t rowHeight(const PageRow& row) const {
        std::size_t lines = 0;
        for (const std::string& line : row.lines) {
            std::size_t start = 0;
            do {
                start += pieceLength(line, start);
                ++lines;
            } while (start < line.size());
        }
        return lines;
    }

    void row(const PageRow& row) {
        if (!fits(rowHeight(row) * out_.lineHeight)) newSheet();
        for (const std::string& line : row.lines) {
            std::size_t start = 0;
            do {
                if (!fits(out_.lineHeight)) newSheet();
                const std::size_t length = pieceLength(line, start);
                place(PlacedLine::Kind::kText, line.substr(start, length), out_.lineHeight,
                      row.highlighted);
                start += length;
            } while (start < line.size());
        }
    }

    // How much of a line from start fits in a line of the sheet: all of it, or up to the last
    // blank that fits, or as many characters as fit when there is no blank.
    std::size_t pieceLength(const std::string& line, std::size_t start) const {
        const std::size_t room = out_.charsPerLine;
        if (line.size() - start <= room) return line.size() - start;
        const std::size_t blank = line.rfind(' ', start + room - 1);
        return blank != std::string::npos && blank > start ? blank + 1 - start : room;
    }

    // Whether height still fits on this sheet; anything fits on an empty sheet.
    bool fits(double height) const { return y_ == top_ || y_ + height <= bottom_; }

    void place(PlacedLine::Kind kind, std::string text, double height, bool highlighted) {
        y_ += height;
        out_.sheets.back().push_back({kind, std::move(text), y_, highlighted});
    }

    void newSheet() {
        out_.sheets.emplace_back();
        y_ = top_;
    }

    DocumentLayout& out_;
    double top_ = 0;
    double bottom_ = 0;
    double y_ = 0;
};

}  // namespace

DocumentLayout layOutDocument(const GameDocument& document, Paper paper, double advance) {
    DocumentLayout layout;
    layout.paper = paperSize(paper);
    layout.margin = kMargin;
    const double width = layout.paper.width - 2 * kMargin;
    const double fitting = width / (static_cast<double>(widestLine(document)) * advance);
    layout.fontSize = std::clamp(fitting, kSmallestFont, kLargestFont);
    layout.titleFontSize = layout.fontSize * kTitleScale;
    layout.lineHeight = layout.fontSize * kLineSpacing;
    layout.charsPerLine =
        std::max<std::size_t>(1, static_cast<std::size_t>(width / (layout.fontSize * advance)));
    Layouter layouter(layout);
    layouter.title(document.title);
    for (const PageLines& page : document.pages) layouter.page(page);
    return layout;
}

std::string sheetFooter(std::size_t number, std::size_t count) {
    return "Page " + std::to_string(number) + " of " + std::to_string(count);
}

}  // namespace kelvo
