/*
 * Checks layOutDocument, which places a GameDocument's title block and its pages of rows on paper
 * sheets. It picks one font size for the whole document from the widest line and the font's
 * character advance per point. Rows are kept whole on a sheet, over-wide lines are broken at
 * blanks, and the paper size follows the locale. The page helper gives every line a unique text so
 * that sheetOfEachLine can map each text back to its sheet.
 */
#include "pdf/document_layout.h"

#include <gtest/gtest.h>

#include <map>

#include "pdf/paper.h"

namespace kelvo {
namespace {

constexpr double kMonoAdvance = 0.602;  // DejaVu Sans Mono's character width per point

PageLines page(const std::string& caption, std::size_t rows, std::size_t linesPerRow,
               std::size_t width = 40) {
    // The caption fills both of the page's leading strings. Each line names its page, row and
    // line, and is padded with dots or cut to the given width.
    PageLines made{caption, caption, {}};
    for (std::size_t r = 0; r < rows; ++r) {
        PageRow row;
        for (std::size_t l = 0; l < linesPerRow; ++l) {
            std::string line = caption + " row " + std::to_string(r) + " line " + std::to_string(l);
            // With short captions every line stays unique after resizing, which the text-keyed map
            // below depends on.
            line.resize(width, '.');
            row.lines.push_back(line);
        }
        made.rows.push_back(row);
    }
    return made;
}

// Where each placed text line went: its sheet.
std::map<std::string, std::size_t> sheetOfEachLine(const DocumentLayout& layout) {
    // The map is keyed by text, so a repeated line would report only the last sheet it appears on.
    std::map<std::string, std::size_t> sheets;
    for (std::size_t s = 0; s < layout.sheets.size(); ++s)
        for (const PlacedLine& line : layout.sheets[s]) sheets[line.text] = s;
    return sheets;
}

TEST(DocumentLayoutTest, RowsAreNeverParted) {
    const GameDocument document{{"A vs B", "date at venue", "Score"},
                                {page("first", 70, 3), page("second", 50, 4)}};
    const DocumentLayout layout = layOutDocument(document, Paper::kA4, kMonoAdvance);
    // 70 rows of 3 lines and 50 rows of 4 lines make 410 lines in total, which are expected to
    // need at least four A4 sheets.
    ASSERT_GE(layout.sheets.size(), 4u);
    const auto sheets = sheetOfEachLine(layout);
    for (const PageLines& p : document.pages)
        for (const PageRow& row : p.rows)
            for (const std::string& line : row.lines)
                EXPECT_EQ(sheets.at(line), sheets.at(row.lines.front())) << line;
    for (const PlacedSheet& sheet : layout.sheets) {
        // No sheet may end with a heading separated from the rows it heads, or place its last line
        // below the bottom margin.
        EXPECT_NE(sheet.back().kind, PlacedLine::Kind::kHeading);
        EXPECT_LE(sheet.back().y, layout.paper.height - layout.margin);
    }
    EXPECT_EQ(layout.sheets.front().front().kind, PlacedLine::Kind::kTitle);
}

TEST(DocumentLayoutTest, FontFitsTheWidestLineWithinLimits) {
    // The A4 width of 595.28 points less 96 leaves 499.28 points. For 100 characters at 0.602 per
    // point, 499.28 / 60.2 gives about 8.29. 40 characters would allow about 20.7 and are capped
    // at 9.5; 400 would allow about 2.07 and are raised to 6.
    const struct {
        const char* name;
        std::size_t width;
        double fontSize;
    } cases[] = {
        {"narrow lines: the largest font", 40, 9.5},
        {"100 characters fill the width", 100, (595.28 - 96) / (100 * kMonoAdvance)},
        {"very wide lines: the smallest font", 400, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameDocument document{{"T"}, {page("p", 3, 1, c.width)}};
        const DocumentLayout layout = layOutDocument(document, Paper::kA4, kMonoAdvance);
        EXPECT_NEAR(layout.fontSize, c.fontSize, 0.01);
    }
}

// A line wider than the sheet at the smallest font goes on in the next line, at a blank.
TEST(DocumentLayoutTest, TooWideLineGoesOnAtABlank) {
    // Sixty copies of "word " make exactly 300 characters. At the 6-point floor roughly 138
    // characters fit on a line, so the pieces hold 27, 27 and 6 words, each ending in its blank.
    // Joining them gives the original line back unchanged.
    const std::string words = "word ";
    std::string line;
    while (line.size() < 300) line += words;
    const GameDocument document{{"T"}, {{"p", "P", {{{line}}}}}};
    const DocumentLayout layout = layOutDocument(document, Paper::kA4, kMonoAdvance);
    std::string joined;
    std::size_t pieces = 0;
    for (const PlacedLine& placed : layout.sheets.front()) {
        if (placed.kind != PlacedLine::Kind::kText) continue;
        EXPECT_LE(placed.text.size(), layout.charsPerLine);
        EXPECT_EQ(placed.text.back(), ' ');
        joined += placed.text;
        ++pieces;
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(pieces, 3u);
}

TEST(DocumentLayoutTest, PaperOfTheLocale) {
    const struct {
        const char* locale;
        Paper paper;
    } cases[] = {
        {"", Paper::kA4},          {"C", Paper::kA4},
        {"POSIX", Paper::kA4},     {"en_US.UTF-8", Paper::kLetter},
        {"en_US", Paper::kLetter}, {"es_MX.UTF-8@x", Paper::kLetter},
        {"fr_CA", Paper::kLetter}, {"en_GB.UTF-8", Paper::kA4},
        {"de_DE", Paper::kA4},
    };
    // The US, MX and CA regions get Letter. The empty, C and POSIX locales and the other regions
    // here get A4, and a codeset or @ suffix does not change the result in these cases.
    for (const auto& c : cases) EXPECT_EQ(paperForLocale(c.locale), c.paper) << c.locale;
    EXPECT_EQ(paperSize(Paper::kLetter).width, 612);
    EXPECT_EQ(sheetFooter(2, 7), "Page 2 of 7");
}

}  // namespace
}  // namespace kelvo
