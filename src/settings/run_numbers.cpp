/*
 * Claims a run number and its work copy inside one updateSetting call. Reading Sequence, creating
 * "<run>.xml" exclusively and storing the next number all happen under the settings lock.
 */
#include "settings/run_numbers.h"

#include <filesystem>

#include "files/file_system.h"
#include "settings/settings_store.h"

namespace kelvo {

namespace {

// Enough digits for any run number, few enough never to overflow.
constexpr std::size_t kMaxRunDigits = 18;
// Numbers passed over before the run goes without a work copy.
constexpr int kMaxTakenRuns = 1000;

bool nameTaken(const std::string& path) {
    std::error_code ec;
    // symlink_status makes a dangling link, or a lookup error other than not found, count as
    // taken.
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

int64_t runNumberOf(const std::string& stored) {
    const bool plain = !stored.empty() && stored.size() <= kMaxRunDigits &&
                       stored.find_first_not_of("0123456789") == std::string::npos;
    return plain ? std::stoll(stored) : 0;
}

RunClaim claimRunNumber(const SettingsStore& settings, const std::string& startDir) {
    RunClaim claim;
    settings.updateSetting("XML", "Sequence", "1", [&](const std::string& stored) {
        claim.run = runNumberOf(stored);
        for (int taken = 0; taken < kMaxTakenRuns; ++taken, ++claim.run) {
            const std::string workCopy = startDir + "/" + std::to_string(claim.run) + ".xml";
            claim.workCopyCreated = createFileExclusive(workCopy);
            // Failing on a free name, as in a folder without write access, ends the search without
            // a copy. With stored "7" and 7.xml present, 8.xml is created and "9" stored.
            if (claim.workCopyCreated || !nameTaken(workCopy)) break;
        }
        return std::to_string(claim.run + 1);
    });
    return claim;
}

}  // namespace kelvo
