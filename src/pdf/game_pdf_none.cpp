/*
 * Stands in for the cairo PDF writer when the build has none: every call writes nothing and
 * returns kUnavailable with no sheets and kNoPdfReason.
 */
#include "pdf/game_pdf.h"

namespace kelvo {

bool pdfAvailable() {
    return false;
}

PdfResult gamePdf(const GameDocument&, Paper, std::string&) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

PdfResult boxScorePdf(const BoxScore&, Paper, std::string&) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

PdfResult writeGamePdf(const GameDocument&, const std::string&, Paper) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

PdfResult writeBoxScorePdf(const BoxScore&, const std::string&, Paper) {
    return {PdfResult::Status::kUnavailable, 0, kNoPdfReason};
}

}  // namespace kelvo
