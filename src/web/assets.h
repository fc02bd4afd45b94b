#pragma once

#include <string_view>
#include <vector>

namespace kelvo::web {

// The files of the assets folder, built into the program.
struct Asset {
    std::string_view name;
    std::string_view bytes;
};

const std::vector<Asset>& assets();

}  // namespace kelvo::web
