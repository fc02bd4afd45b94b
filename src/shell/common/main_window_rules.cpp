#include "main_window_rules.h"

#include <filesystem>
#include <fstream>

#include "settings_store.h"
#include "text_utils.h"

namespace kelvo {

namespace {

bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

// The first line of a text file as a line reader splits it: ended by CR, LF or CR LF.
bool readFirstLine(const std::string& path, std::string& line) {
    std::ifstream in(path, std::ios::binary);
    char c;
    if (!in.get(c)) return false;
    line.clear();
    while (c != '\r' && c != '\n') {
        line += c;
        if (!in.get(c)) break;
    }
    return true;
}

// Enough digits for any run number, few enough never to overflow.
constexpr std::size_t kMaxRunDigits = 18;
// Numbers passed over before the run goes without a work copy.
constexpr int kMaxTakenRuns = 1000;

bool nameTaken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// A relative name that is not found from the start directory, taken from the lookup file's folder.
std::string besideLookupFile(const std::string& lookupName, const std::string& name) {
    const std::filesystem::path given(name);
    if (name.empty() || given.is_absolute() || isHttpAddress(name) || fileExists(name)) return name;
    const std::filesystem::path beside = std::filesystem::path(lookupName).parent_path() / given;
    return fileExists(beside.string()) ? beside.string() : name;
}

}  // namespace

std::string trimField(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) ++begin;
    while (end > begin && isBlankOrControl(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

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
            if (claim.workCopyCreated || !nameTaken(workCopy)) break;
        }
        return std::to_string(claim.run + 1);
    });
    return claim;
}

std::string browseInitialFolder(const std::string& text) {
    const std::size_t last = text.rfind('/');
    if (last == std::string::npos || last < 2) return text;
    return text.substr(0, last + 1);
}

LookupResult resolveLookupFile(const std::string& lookupName) {
    LookupResult result;
    if (!fileExists(lookupName)) return result;
    std::string line;
    if (!readFirstLine(lookupName, line)) {
        result.status = LookupResult::Empty;
        return result;
    }
    result.status = LookupResult::Resolved;
    result.gameFile =
        line.starts_with('<') ? lookupName : besideLookupFile(lookupName, rtrimmed(line));
    return result;
}

std::string lookupProblem(const LookupResult& lookup, const std::string& lookupName) {
    switch (lookup.status) {
        case LookupResult::Missing:
            return "Cannot find lookup file " + lookupName;
        case LookupResult::Empty:
            // The file has no first line to name a game file.
            return "Cannot read the game file name from lookup file " + lookupName;
        case LookupResult::Resolved:
            break;
    }
    return {};
}

}  // namespace kelvo
