#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>

#include "pdf/card_layout.h"
#include "pdf/score_card.h"

namespace kelvo {

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A team's logo: "CODE.png", else "CODE.svg" (drawn with librsvg where the build has it), from
// the folder; null where there is none or it cannot be read.
struct CardLogoArt {
    CairoSurface png{nullptr, &cairo_surface_destroy};
    std::string svg;  // the file's bytes

    explicit operator bool() const { return png || !svg.empty(); }
};

std::array<CardLogoArt, 2> loadCardLogos(const std::string& folder, const CardContent& card);

// Draws the logo into box, as large as fits with its own proportions, centred.
void drawCardLogo(cairo_t* cr, const CardLogoArt& logo, const CardBox& box);

}  // namespace kelvo
