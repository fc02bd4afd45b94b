#pragma once

#include <string>

namespace kelvo {

// Rules of the main window that need no window: field trimming, run numbers, Browse's starting
// folder and "@" lookup files.

// Leading and trailing blanks and control characters removed.
std::string trimField(const std::string& text);

// "Sequence" after this run: the stored text converted like a standard decimal conversion, plus 1.
std::string nextRunNumber(const std::string& stored);

// The folder the open dialog starts in for a field's text. The first two characters are skipped
// when looking for a separator, so the leading "//" of a network path is not taken for a folder.
std::string browseInitialFolder(const std::string& text);

// True when the text begins with exactly "http" (lower case).
bool isHttpAddress(const std::string& text);

struct LookupResult {
    enum Status { Resolved, Missing, Empty };
    Status status = Missing;
    std::string gameFile;
};

// Resolves the file named after "@": its first line names the game file, unless that line begins
// with "<", which makes the lookup file itself the game file.
LookupResult resolveLookupFile(const std::string& lookupName);

}  // namespace kelvo
