#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class SettingsStore;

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

}  // namespace kelvo
