#include "live/lookup_file.h"

#include <filesystem>
#include <fstream>

#include "files/file_checks.h"
#include "files/location.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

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

// A relative name that is not found from the start directory, taken from the lookup file's folder.
std::string besideLookupFile(const std::string& lookupName, const std::string& name) {
    const std::filesystem::path given(name);
    if (name.empty() || given.is_absolute() || isHttpAddress(name) || fileExists(name)) return name;
    const std::filesystem::path beside = std::filesystem::path(lookupName).parent_path() / given;
    return fileExists(beside.string()) ? beside.string() : name;
}

}  // namespace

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
