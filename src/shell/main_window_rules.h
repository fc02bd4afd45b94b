#pragma once

#include <string>

namespace kelvo {

// Rules of the main window that need no window: field trimming and Browse's starting folder.

// Leading and trailing blanks and control characters removed.
std::string trimField(const std::string& text);

// The folder the open dialog starts in for a field's text. The first two characters are skipped
// when looking for a separator, so the leading "//" of a network path is not taken for a folder.
std::string browseInitialFolder(const std::string& text);

}  // namespace kelvo
