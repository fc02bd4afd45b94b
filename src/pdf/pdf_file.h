#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "pdf/game_pdf.h"
#include "pdf/paper.h"

namespace kelvo {

// A file beside the target that becomes the target only when committed; removed otherwise.
class TempFile {
public:
    explicit TempFile(const std::string& target) : target_(target), path_(target + ".XXXXXX") {
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            error_ = errno;
            path_.clear();
            return;
        }
        // mkstemp makes the file private; a document to send on is made as any other file.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) close(fd);
    }
    ~TempFile() {
        if (file_ != nullptr) std::fclose(file_);
        if (!path_.empty()) std::remove(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::FILE* file() const { return file_; }
    int error() const { return error_; }

    // Closes the file and renames it onto the target; false (and error()) when either fails.
    bool commit() {
        const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
        if (!closed || std::rename(path_.c_str(), target_.c_str()) != 0) {
            error_ = errno;
            return false;
        }
        path_.clear();
        return true;
    }

private:
    std::string target_;
    std::string path_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
};

inline cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* file = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

inline PdfResult pdfWriteFailed(const std::string& path, const std::string& reason) {
    return {PdfResult::Status::kWriteFailed, 0, "cannot write " + path + ": " + reason};
}

// Writes a PDF of paper's size to path through a file beside it: paint(surface, sheets) draws
// every sheet, counts them and returns the drawing's cairo status.
template <typename Paint>
PdfResult writePdfFile(const std::string& path, PaperSize size, Paint paint) {
    TempFile temp(path);
    if (temp.file() == nullptr)
        return pdfWriteFailed(path, std::strerror(temp.error() ? temp.error() : EIO));
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(&writeToFile, temp.file(), size.width, size.height),
        &cairo_surface_destroy);
    PdfResult result;
    cairo_status_t status = paint(surface.get(), result.sheets);
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) return pdfWriteFailed(path, cairo_status_to_string(status));
    if (!temp.commit()) return pdfWriteFailed(path, std::strerror(temp.error()));
    return result;
}

}  // namespace kelvo
