/*
 * Splits the appended text into lines no wider than width_. Each break falls at the last blank
 * within reach, and a word with no blank in reach is cut.
 */
#include "pages/wrapped_text.h"

namespace kelvo {

static std::string_view stripped(std::string_view piece) {
    const std::size_t first = piece.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = piece.find_last_not_of(' ');
    return piece.substr(first, last - first + 1);
}

void WrappedText::wrap(BlockList& lines) const {
    std::string_view text = text_;
    const std::size_t end = text.find_last_not_of(' ');
    text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    std::size_t pos = 0;
    // With width 5 and "ab cd ef", k=5 is a blank, so "ab cd" is added. The tail " ef" goes to the
    // final call, which strips it to "ef".
    while (pos + width_ < text.size()) {
        std::size_t k = pos + width_;
        while (text[k] != ' ' && k > pos) --k;
        // No blank within the width: the word is cut.
        if (k <= pos) k = pos + width_;
        lines.addText(stripped(text.substr(pos, k - pos)));
        pos = k;
    }
    lines.addText(stripped(text.substr(pos, width_)));
}

}  // namespace kelvo
