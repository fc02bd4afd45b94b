/*
 * Loads each team's logo from a folder by the team code and draws it scaled into a layout box. A
 * logo is either a PNG decoded into a cairo surface from bytes already read, or, in builds with
 * librsvg, the raw bytes of an SVG kept for drawing later. Drawing prefers the PNG and falls back
 * on the SVG. Logos are returned in the order visitor, then home.
 */
#include "pdf/card_logos.h"

#ifdef KELVO_HAVE_RSVG
#include <librsvg/rsvg.h>
#endif

#include <algorithm>

#include "files/file_system.h"

namespace kelvo {

namespace {

// A logo is a small picture: anything larger is refused rather than read.
constexpr std::int64_t kLogoLimit = 4 * 1024 * 1024;

// This is a read cursor over a PNG already held in memory. The string must outlive the
// surface-creation call that reads it.
struct ReadState {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* state = static_cast<ReadState*>(closure);
    // Cairo asks for exactly length bytes. A request past the end reports a read error, so a
    // truncated PNG fails to load.
    if (state->bytes->size() - state->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(state->bytes->data() + state->at, length, data);
    state->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Only letters, digits, '-' and '_' are accepted, so a code such as "../x" is refused and the path
// stays a single file name inside the folder.
bool isSafeCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

CardLogoArt loadLogo(const std::string& folder, const std::string& code) {
    CardLogoArt logo;
    if (folder.empty() || !isSafeCode(code)) return logo;
    std::string bytes;
    // A .png that readWholeFile returns ends the search even when it fails to decode, which leaves
    // the logo empty. The .svg is tried only when reading the .png fails.
    if (readWholeFile(folder + "/" + code + ".png", bytes, nullptr, kLogoLimit)) {
        ReadState state{&bytes};
        CairoSurface png(cairo_image_surface_create_from_png_stream(&readBytes, &state),
                         &cairo_surface_destroy);
        if (cairo_surface_status(png.get()) == CAIRO_STATUS_SUCCESS) logo.png = std::move(png);
        return logo;
    }
#ifdef KELVO_HAVE_RSVG
    if (readWholeFile(folder + "/" + code + ".svg", bytes, nullptr, kLogoLimit))
        logo.svg = std::move(bytes);
#endif
    return logo;
}

void drawPng(cairo_t* cr, cairo_surface_t* png, const CardBox& box) {
    const double w = cairo_image_surface_get_width(png);
    const double h = cairo_image_surface_get_height(png);
    if (w <= 0 || h <= 0) return;
    // The smaller ratio keeps the picture's proportions. A 200×100 PNG in a 114 square scales by
    // 0.57 to 114×57 and is offset 28.5 down.
    const double scale = std::min(box.w / w, box.h / h);
    // The save and restore keep the translate, scale and source from leaking into later drawing on
    // cr.
    cairo_save(cr);
    cairo_translate(cr, box.x + (box.w - w * scale) / 2, box.y + (box.h - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

#ifdef KELVO_HAVE_RSVG
void drawSvg(cairo_t* cr, const std::string& svg, const CardBox& box) {
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    // A handle that fails to parse leaves nothing drawn.
    if (!handle) return;
    const RsvgRectangle viewport{box.x, box.y, box.w, box.h};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    g_object_unref(handle);
}
#endif

}  // namespace

std::array<CardLogoArt, 2> loadCardLogos(const std::string& folder, const CardContent& card) {
    return {loadLogo(folder, card.teams[kVisitor].code), loadLogo(folder, card.teams[kHome].code)};
}

void drawCardLogo(cairo_t* cr, const CardLogoArt& logo, const CardBox& box) {
    if (logo.png) drawPng(cr, logo.png.get(), box);
#ifdef KELVO_HAVE_RSVG
    if (!logo.png && !logo.svg.empty()) drawSvg(cr, logo.svg, box);
#endif
}

}  // namespace kelvo
