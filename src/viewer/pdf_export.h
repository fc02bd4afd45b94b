#pragma once

#include <string>

#include "pdf/box_score.h"
#include "pdf/card_png.h"
#include "pdf/game_pdf.h"
#include "pdf/paper.h"

namespace kelvo {

// writeBoxScorePdf through the PDF writer's own library, loaded at the first export; a library
// that cannot be loaded is told as the reason the file was not written.
PdfResult exportBoxScorePdf(const BoxScore& box, const std::string& path, Paper paper);
// writeScoreCard the same way.
CardResult exportScoreCard(const GameSnapshot& snapshot, const CardRequest& request,
                           const std::string& path);

}  // namespace kelvo
