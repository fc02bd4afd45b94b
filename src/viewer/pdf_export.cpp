/*
 * Chooses at build time how the PDF and score-card writers are reached. When KELVO_PDF_MODULE is
 * defined, each call resolves the writer library's entry and turns a load failure into a
 * kUnavailable result that carries the loader's reason. Otherwise the linked writers are called
 * directly.
 */
#include "viewer/pdf_export.h"

#include "pdf/pdf_module.h"
#include "viewer/module_loader.h"

namespace kelvo {

PdfResult exportBoxScorePdf(const BoxScore& box, const std::string& path, Paper paper) {
#ifdef KELVO_PDF_MODULE
    QString why;
    // The generic pointer from resolveModuleEntry is cast to PdfModuleEntry, so the library's
    // entry must have exactly that signature.
    const auto entry =
        reinterpret_cast<PdfModuleEntry>(resolveModuleEntry(kPdfModuleName, kPdfModuleEntry, why));
    if (!entry) {
        return {PdfResult::Status::kUnavailable, 0,
                "the PDF writer cannot be loaded: " + why.toStdString()};
    }
    // Each export resolves the entry again; the library itself stays loaded after the first call.
    return entry().writeBoxScorePdf(box, path, paper);
#else
    // A build without the writer's library links the writers, which say why they write nothing.
    return writeBoxScorePdf(box, path, paper);
#endif
}

CardResult exportScoreCard(const GameSnapshot& snapshot, const CardRequest& request,
                           const std::string& path) {
#ifdef KELVO_PDF_MODULE
    QString why;
    const auto entry =
        reinterpret_cast<PdfModuleEntry>(resolveModuleEntry(kPdfModuleName, kPdfModuleEntry, why));
    if (!entry) {
        return {CardResult::Status::kUnavailable,
                "the picture writer cannot be loaded: " + why.toStdString()};
    }
    return entry().writeScoreCard(snapshot, request, path);
#else
    return writeScoreCard(snapshot, request, path);
#endif
}

}  // namespace kelvo
