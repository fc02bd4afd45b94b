#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "files/file_system.h"
#include "pdf/game_pdf.h"
#include "pdf/paper.h"

namespace kelvo {

inline cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws a PDF of paper's size into bytes: paint(surface, sheets) draws every sheet, counts them
// and returns the drawing's cairo status. The bytes are whole only when the result is true.
template <typename Paint>
PdfResult renderPdf(PaperSize size, std::string& bytes, Paint paint) {
    bytes.clear();
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(&appendToBytes, &bytes, size.width, size.height),
        &cairo_surface_destroy);
    PdfResult result;
    cairo_status_t status = paint(surface.get(), result.sheets);
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
        return {PdfResult::Status::kWriteFailed, 0, cairo_status_to_string(status)};
    return result;
}

// Writes a drawn document to path as every output is written (files/file_system.h): a regular
// file appears whole or not at all.
inline PdfResult writePdfFile(const std::string& path, const std::string& bytes, PdfResult drawn) {
    if (!drawn) {
        drawn.description = "cannot write " + path + ": " + drawn.description;
        return drawn;
    }
    std::string reason;
    if (!writeOutputFile(path, bytes, &reason))
        return {PdfResult::Status::kWriteFailed, 0, "cannot write " + path + ": " + reason};
    return drawn;
}

}  // namespace kelvo
