#pragma once

#include <string>

#include "pages/game_document.h"
#include "pdf/box_score.h"
#include "pdf/paper.h"

namespace kelvo {

// What writing a PDF came to; true when the file is written.
struct PdfResult {
    enum class Status { kWritten, kUnavailable, kWriteFailed };
    Status status = Status::kWritten;
    int sheets = 0;           // pages written
    std::string description;  // why it failed, one line

    explicit operator bool() const { return status == Status::kWritten; }
};

// Whether this build writes PDF files (it needs the cairo and Pango libraries), and why not.
bool pdfAvailable();
inline constexpr const char* kNoPdfReason = "this build has no PDF output (no cairo library)";

// Writes the document to path as a paginated PDF of real text in a fixed-pitch font. The file
// appears whole or not at all: it is written beside the target and then renamed onto it.
PdfResult writeGamePdf(const GameDocument& document, const std::string& path, Paper paper);

// Writes the box score on the first sheet, then the play-by-play in two columns, typeset with
// embedded fonts, an outline and the document's title; written as writeGamePdf writes.
PdfResult writeBoxScorePdf(const BoxScore& box, const std::string& path, Paper paper);

}  // namespace kelvo
