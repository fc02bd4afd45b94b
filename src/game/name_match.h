#pragma once

#include <string>
#include <string_view>

namespace kelvo {

// The 20-character key that pairs names written in different ways ("Ann Lee", "LEE,ANN").
std::string nameMatchKey(std::string_view name);

}  // namespace kelvo
