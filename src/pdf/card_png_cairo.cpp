/*
 * Draws score cards into PNG pictures with cairo and Pango. scoreCardPng composes the card's
 * content, loads the two teams' logos and lays the card out with PangoCardText as the measure. It
 * then paints the layout onto an RGB image surface and streams the PNG into a byte string, which
 * writeScoreCard writes to a path. scoreCardLayout runs the same layout on a 1 by 1 surface and
 * paints nothing. PangoCardText keeps one Pango layout that measure and draw both reset before
 * use, so the two agree on fonts and wrapping.
 */
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

#include "files/file_system.h"
#include "pdf/card_logos.h"
#include "pdf/card_png.h"

namespace kelvo {

namespace {

// Latin, Greek and Cyrillic in one family the project installs.
constexpr const char* kCardFont = "DejaVu Sans";

using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
using FontDescription =
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

// Any alignment other than left or right, centre included, maps to centred.
PangoAlignment pangoAlign(CardAlign align) {
    return align == CardAlign::kLeft    ? PANGO_ALIGN_LEFT
           : align == CardAlign::kRight ? PANGO_ALIGN_RIGHT
                                        : PANGO_ALIGN_CENTER;
}

// Sets texts with Pango on the card's own surface, so measured and drawn texts are the same.
class PangoCardText : public TextMeasure {
public:
    explicit PangoCardText(cairo_t* cr) : layout_(pango_cairo_create_layout(cr), &g_object_unref) {}

    // Always measured left-aligned; Pango's extents are divided by PANGO_SCALE into surface units,
    // and the line count is taken after wrapping at width.
    TextExtent measure(const std::string& text, double size, bool bold, double width) override {
        set(text, size, bold, width, CardAlign::kLeft);
        PangoRectangle logical;
        pango_layout_get_extents(layout_.get(), nullptr, &logical);
        return {static_cast<double>(logical.width) / PANGO_SCALE,
                static_cast<double>(logical.height) / PANGO_SCALE,
                pango_layout_get_line_count(layout_.get())};
    }

    // Draws the text with its box's top left corner at the text's own.
    void draw(cairo_t* cr, const CardText& text) {
        set(text.text, text.size, text.bold, text.wrapped ? text.box.w + 1 : -1, text.align);
        PangoRectangle logical;
        pango_layout_get_extents(layout_.get(), nullptr, &logical);
        cairo_set_source_rgb(cr, text.ink.r, text.ink.g, text.ink.b);
        // Moves back by the logical rectangle's offset, so that rectangle's top left, not the
        // layout origin, lands on the box corner.
        cairo_move_to(cr, text.box.x - static_cast<double>(logical.x) / PANGO_SCALE,
                      text.box.y - static_cast<double>(logical.y) / PANGO_SCALE);
        pango_cairo_show_layout(cr, layout_.get());
    }

private:
    void set(const std::string& text, double size, bool bold, double width, CardAlign align) {
        // A fresh description on each call; the layout keeps its own copy, so this one is freed
        // when set returns.
        const FontDescription font(pango_font_description_new(), &pango_font_description_free);
        pango_font_description_set_family(font.get(), kCardFont);
        pango_font_description_set_weight(font.get(),
                                          bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // Absolute size in device units, scaled to Pango units: size 12 becomes 12 × 1024 = 12288.
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        pango_layout_set_font_description(layout_.get(), font.get());
        // A width of 0 or less gives -1, which leaves the text unwrapped; otherwise words wrap at
        // width.
        pango_layout_set_width(layout_.get(),
                               width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout_.get(), pangoAlign(align));
        pango_layout_set_text(layout_.get(), text.data(), static_cast<int>(text.size()));
    }

    Layout layout_;
};

void paintLayout(cairo_t* cr, const CardLayout& layout, PangoCardText& texts,
                 const std::array<CardLogoArt, 2>& logos) {
    // Layers go back to front: background over the whole surface, then filled boxes, logos and
    // texts, each drawn over what is already there.
    cairo_set_source_rgb(cr, layout.background.r, layout.background.g, layout.background.b);
    cairo_paint(cr);
    for (const CardFill& fill : layout.fills) {
        cairo_set_source_rgb(cr, fill.colour.r, fill.colour.g, fill.colour.b);
        cairo_rectangle(cr, fill.box.x, fill.box.y, fill.box.w, fill.box.h);
        cairo_fill(cr);
    }
    for (const CardLogo& logo : layout.logos)
        drawCardLogo(cr, logos[static_cast<std::size_t>(logo.team)], logo.box);
    for (const CardText& text : layout.texts) texts.draw(cr, text);
}

// Stream callback for the PNG writer: appends each chunk to the string passed as closure and never
// reports an error.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

CairoSurface cardSurface(CardSize size) {
    // RGB24 has no alpha, so the painted background covers every pixel.
    return {cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height),
            &cairo_surface_destroy};
}

}  // namespace

bool scoreCardsAvailable() {
    return true;
}

CardLayout scoreCardLayout(const GameSnapshot& snapshot, const CardRequest& request) {
    const CardContent content = cardContent(snapshot, request);
    const std::array<CardLogoArt, 2> logos = loadCardLogos(request.logoFolder, content);
    // Measuring needs only a cairo context, not a picture, so a 1 by 1 surface serves and nothing
    // is painted on it.
    const CairoSurface surface = cardSurface({1, 1});
    const Context cr(cairo_create(surface.get()), &cairo_destroy);
    PangoCardText texts(cr.get());
    return layOutCard(content, request.size, texts, {bool(logos[0]), bool(logos[1])});
}

CardResult scoreCardPng(const GameSnapshot& snapshot, const CardRequest& request,
                        std::string& bytes) {
    // Cleared first, so bytes stay empty on every failure.
    bytes.clear();
    if (!hasCard(snapshot, request))
        return {CardResult::Status::kNoSuchCard,
                std::string("the game has no ") + cardKindName(request.kind) + " card"};
    const CardContent content = cardContent(snapshot, request);
    const std::array<CardLogoArt, 2> logos = loadCardLogos(request.logoFolder, content);
    const CairoSurface surface = cardSurface(request.size);
    const Context cr(cairo_create(surface.get()), &cairo_destroy);
    PangoCardText texts(cr.get());
    const CardLayout layout =
        layOutCard(content, request.size, texts, {bool(logos[0]), bool(logos[1])});
    paintLayout(cr.get(), layout, texts, logos);
    // Pending drawing is flushed into the image first; a drawing error on cr skips the PNG write
    // and is reported as kWriteFailed with cairo's message.
    cairo_surface_flush(surface.get());
    cairo_status_t status = cairo_status(cr.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface.get(), &appendPng, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        bytes.clear();
        return {CardResult::Status::kWriteFailed, cairo_status_to_string(status)};
    }
    return {};
}

CardResult writeScoreCard(const GameSnapshot& snapshot, const CardRequest& request,
                          const std::string& path) {
    std::string bytes;
    CardResult drawn = scoreCardPng(snapshot, request, bytes);
    // A drawing failure, kNoSuchCard included, is returned as it is, without the path.
    if (!drawn) return drawn;
    std::string reason;
    if (!writeOutputFile(path, bytes, &reason))
        return {CardResult::Status::kWriteFailed, "cannot write " + path + ": " + reason};
    return drawn;
}

}  // namespace kelvo
