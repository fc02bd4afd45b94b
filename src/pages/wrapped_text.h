#pragma once

#include <string>
#include <string_view>

#include "game/block_list.h"

namespace kelvo {

// Breaks a play's text into lines of at most a given width, at blanks where it can.
class WrappedText {
public:
    // A width of 0 is taken as 1, so wrapping always moves on.
    explicit WrappedText(std::size_t width) : width_(width ? width : 1) {}

    void append(std::string_view text) { text_.append(text); }
    // Adds the lines, each without leading and trailing blanks, to lines; at least one line.
    void wrap(BlockList& lines) const;

private:
    std::size_t width_;
    std::string text_;
};

}  // namespace kelvo
