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

// The document as a paginated PDF of real text in a fixed-pitch font, in bytes.
PdfResult gamePdf(const GameDocument& document, Paper paper, std::string& bytes);

// The box score on the first sheet, then the play-by-play in two columns, typeset with embedded
// fonts, an outline and the document's title, in bytes.
PdfResult boxScorePdf(const BoxScore& box, Paper paper, std::string& bytes);

// Each written to path as every output is (files/file_system.h): a regular file appears whole or
// not at all, as it is written beside the target and then renamed onto it; a FIFO or a device
// is written through.
PdfResult writeGamePdf(const GameDocument& document, const std::string& path, Paper paper);
PdfResult writeBoxScorePdf(const BoxScore& box, const std::string& path, Paper paper);

}  // namespace kelvo
