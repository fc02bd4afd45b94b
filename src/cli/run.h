#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::cli {

// What one run writes and its exit status: 0 composed, 1 incomplete game file, 2 no game file or
// a wrong command line.
struct RunOutput {
    std::string out;
    std::string err;
    int status = 0;
};

RunOutput runKelvoText(const std::vector<std::string_view>& args);

}  // namespace kelvo::cli
