#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pages/game_document.h"
#include "pdf/paper.h"

namespace kelvo {

// One line placed on a sheet: its baseline y in points from the top edge.
struct PlacedLine {
    enum class Kind { kTitle, kSubtitle, kHeading, kText };
    Kind kind = Kind::kText;
    std::string text;
    double y = 0;
    bool highlighted = false;
};

using PlacedSheet = std::vector<PlacedLine>;

// The whole document cut into sheets of one paper size, in one fixed-pitch font.
struct DocumentLayout {
    PaperSize paper{};
    double margin = 0;
    double fontSize = 0;  // of the page texts, in points
    double titleFontSize = 0;
    double lineHeight = 0;  // baseline to baseline
    std::size_t charsPerLine = 0;
    std::vector<PlacedSheet> sheets;
};

// Lays the document out: the font size fits the widest line into the width (within limits; a
// line still too wide goes on in the next line), a row is never parted unless it is taller than
// a whole sheet, and a heading never ends a sheet. advance: the font's character width per point
// of font size.
DocumentLayout layOutDocument(const GameDocument& document, Paper paper, double advance);

// The footer of sheet number (from 1) of count: "Page 2 of 7".
std::string sheetFooter(std::size_t number, std::size_t count);

}  // namespace kelvo
