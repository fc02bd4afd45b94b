#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class SettingsStore;

// Rules of the main window that need no window: field trimming, run numbers, Browse's starting
// folder and "@" lookup files.

// Leading and trailing blanks and control characters removed.
std::string trimField(const std::string& text);

// The run number a stored "Sequence" stands for: a plain non-negative decimal number; anything
// else ("../elsewhere/victim", "-3", "5x") counts as 0, so the work copy stays in the start folder.
int64_t runNumberOf(const std::string& stored);

struct RunClaim {
    int64_t run = 0;
    bool workCopyCreated = false;  // "<run>.xml" in the start folder was created by this run
};

// Takes this run's number and creates its work copy "<run>.xml" in startDir afresh, all under the
// settings lock: from the stored "Sequence" on, a number whose file exists is passed over, so no
// file of someone else's is ever written over or removed. The number after it is stored.
RunClaim claimRunNumber(const SettingsStore& settings, const std::string& startDir);

// The folder the open dialog starts in for a field's text. The first two characters are skipped
// when looking for a separator, so the leading "//" of a network path is not taken for a folder.
std::string browseInitialFolder(const std::string& text);

struct LookupResult {
    enum Status { Resolved, Missing, Empty };
    Status status = Missing;
    std::string gameFile;
};

// Resolves the file named after "@": its first line, without trailing blanks, names the game file,
// unless that line begins with "<", which makes the lookup file itself the game file. A relative
// name not found from the start directory is taken from the lookup file's folder.
LookupResult resolveLookupFile(const std::string& lookupName);
// What to tell when the lookup named no game file; empty when it did.
std::string lookupProblem(const LookupResult& lookup, const std::string& lookupName);

}  // namespace kelvo
