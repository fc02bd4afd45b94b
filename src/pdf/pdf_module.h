#pragma once

#include <string>

#include "pdf/box_score.h"
#include "pdf/card_png.h"
#include "pdf/game_pdf.h"
#include "pdf/paper.h"

namespace kelvo {

// The PDF writer as the desktop program loads it: a library of its own, so that cairo and Pango
// are loaded at the first export instead of at every start.
struct PdfModule {
    PdfResult (*writeBoxScorePdf)(const BoxScore& box, const std::string& path, Paper paper);
    CardResult (*writeScoreCard)(const GameSnapshot& snapshot, const CardRequest& request,
                                 const std::string& path);
};

inline constexpr const char* kPdfModuleName = "kelvo-pdf";
// extern "C" PdfModule kelvoPdfModule();
inline constexpr const char* kPdfModuleEntry = "kelvoPdfModule";
using PdfModuleEntry = PdfModule (*)();

}  // namespace kelvo
