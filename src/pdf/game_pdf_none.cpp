#include "pdf/game_pdf.h"

namespace kelvo {

bool pdfAvailable() {
    return false;
}

PdfResult writeGamePdf(const GameDocument&, const std::string&, Paper) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

PdfResult writeBoxScorePdf(const BoxScore&, const std::string&, Paper) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

}  // namespace kelvo
