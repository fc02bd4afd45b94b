#pragma once

#include <string>

namespace kelvo::bench {

// The sample game of the repository and the large generated game of the build folder.
const std::string& sampleGamePath();
const std::string& largeGamePath();

// The bytes of a file, read once per path and kept for the whole run.
const std::string& fileBytes(const std::string& path);

// A fresh work-copy path in the temporary folder, removed when the program ends.
const std::string& benchWorkCopyPath();

}  // namespace kelvo::bench
