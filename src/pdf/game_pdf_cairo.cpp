/*
 * Writes a game document as a PDF using cairo's own text calls in a monospaced font. gamePdf hands
 * renderPdf a callback that sets the title metadata and calls paintDocument. paintDocument
 * measures the font's advance, lays the document out in sheets, sizes the page and lets
 * SheetPainter draw each sheet's lines and footer. Texts reach cairo as UTF-8, converted from the
 * model's Latin-1 bytes.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "pdf/document_layout.h"
#include "pdf/game_pdf.h"
#include "pdf/pdf_file.h"

namespace kelvo {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr double kHighlightBack[3] = {1.0, 1.0, 0.0};  // the viewer's yellow of a goal line

// The model's texts are Latin-1 bytes; each is the code point of the same number. A control
// byte has no glyph and shows as '?'.
std::string utf8FromLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // C0 controls, DEL and the C1 range 0x80 to 0x9F become '?'.
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0)) {
            out += '?';
        } else if (byte < 0x80) {
            out += c;
        } else {
            // A byte from 0xA0 up takes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xc0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return out;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Every glyph of a monospaced face has the same width, so one 'M' at 100 points gives the advance
// per point: an x_advance of 60 gives 0.6.
double fontAdvance(cairo_t* cr) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "M", &extents);
    return extents.x_advance / 100;
}

class SheetPainter {
public:
    SheetPainter(cairo_t* cr, const DocumentLayout& layout) : cr_(cr), layout_(layout) {}

    void paint(const PlacedSheet& sheet, std::size_t number) {
        for (const PlacedLine& line : sheet) paintLine(line);
        // The footer is centred by its advance and set on the bottom margin line, below the text
        // area; show_page then closes the sheet.
        setFont(CAIRO_FONT_WEIGHT_NORMAL, layout_.fontSize * 0.9);
        cairo_set_source_rgb(cr_, 0.3, 0.3, 0.3);
        const std::string footer = sheetFooter(number, layout_.sheets.size());
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, footer.c_str(), &extents);
        cairo_move_to(cr_, (layout_.paper.width - extents.x_advance) / 2,
                      layout_.paper.height - layout_.margin);
        cairo_show_text(cr_, footer.c_str());
        cairo_show_page(cr_);
    }

private:
    void paintLine(const PlacedLine& line) {
        // Titles are bold at title size, headings bold at text size, and subtitles and text plain.
        const bool title = line.kind == PlacedLine::Kind::kTitle;
        const bool bold = title || line.kind == PlacedLine::Kind::kHeading;
        const double size = title ? layout_.titleFontSize : layout_.fontSize;
        // The highlight goes first so the text is drawn over it.
        if (line.highlighted) paintHighlight(line);
        setFont(bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL, size);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, layout_.margin, line.y);
        cairo_show_text(cr_, utf8FromLatin1(line.text).c_str());
    }

    void paintHighlight(const PlacedLine& line) {
        const double width = layout_.paper.width - 2 * layout_.margin;
        cairo_set_source_rgb(cr_, kHighlightBack[0], kHighlightBack[1], kHighlightBack[2]);
        // The band reaches 2 points past each margin, starts 0.78 of a line height above the
        // baseline, and is one line height tall.
        cairo_rectangle(cr_, layout_.margin - 2, line.y - layout_.lineHeight * 0.78, width + 4,
                        layout_.lineHeight);
        cairo_fill(cr_);
    }

    void setFont(cairo_font_weight_t weight, double size) {
        cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, weight);
        cairo_set_font_size(cr_, size);
    }

    cairo_t* cr_;
    const DocumentLayout& layout_;
};

// Draws every sheet into surface; the cairo status of the drawing.
cairo_status_t paintDocument(cairo_surface_t* surface, const GameDocument& document, Paper paper,
                             int& sheets) {
    const Context cr(cairo_create(surface), &cairo_destroy);
    // The advance is measured on this context before layout, because the font size and characters
    // per line depend on it.
    const DocumentLayout layout = layOutDocument(document, paper, fontAdvance(cr.get()));
    // Sets the page size from the layout before the first sheet is drawn.
    cairo_pdf_surface_set_size(surface, layout.paper.width, layout.paper.height);
    SheetPainter painter(cr.get(), layout);
    for (std::size_t i = 0; i < layout.sheets.size(); ++i) painter.paint(layout.sheets[i], i + 1);
    sheets = static_cast<int>(layout.sheets.size());
    return cairo_status(cr.get());
}

}  // namespace

bool pdfAvailable() {
    return true;
}

PdfResult gamePdf(const GameDocument& document, Paper paper, std::string& bytes) {
    return renderPdf(paperSize(paper), bytes, [&](cairo_surface_t* surface, int& sheets) {
        // The first title line, if any, becomes the PDF's title.
        if (!document.title.empty())
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                           utf8FromLatin1(document.title.front()).c_str());
        return paintDocument(surface, document, paper, sheets);
    });
}

PdfResult writeGamePdf(const GameDocument& document, const std::string& path, Paper paper) {
    std::string bytes;
    // writePdfFile passes a drawing failure on with the path added.
    const PdfResult drawn = gamePdf(document, paper, bytes);
    return writePdfFile(path, bytes, drawn);
}

}  // namespace kelvo
