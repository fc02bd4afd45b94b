/*
 * Makes one temporary folder per process, writes each fuzz input to a single fixed file in it, and
 * deletes the folder and everything in it when the object is destroyed. The game reader's work
 * copy path sits in the same folder.
 */
#include "fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace kelvo::fuzz {

FuzzFiles::FuzzFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern string itself becomes the folder's
    // name.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    input_ = dir_ + "/input.xml";
    workCopy_ = dir_ + "/1.xml";
}

FuzzFiles::~FuzzFiles() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

const std::string& FuzzFiles::write(std::string_view bytes) {
    if (std::FILE* f = std::fopen(input_.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return input_;
}

}  // namespace kelvo::fuzz
