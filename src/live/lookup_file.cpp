#include "live/lookup_file.h"

#include <filesystem>

#include "files/file_checks.h"
#include "files/file_system.h"
#include "files/location.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// Through the file layer: UTF-8 names on Windows too, and the scoring program may replace the file
// while it is read.
constexpr std::int64_t kLineChunk = 4096;

enum class FirstLine { kRead, kNone, kTooLong };

// The first line of a text file as a line reader splits it: ended by CR, LF or CR LF. Read no
// further than a name can be long, so that a large file without line ends is not read whole.
FirstLine readFirstLine(const std::string& path, std::string& line) {
    InputFile in(path);
    if (!in.isOpen()) return FirstLine::kNone;
    line.clear();
    char chunk[kLineChunk];
    bool ended = false;
    for (std::int64_t got;
         !ended && line.size() <= kLongestLookupLine && (got = in.read(chunk, kLineChunk)) > 0;) {
        const std::string_view part(chunk, static_cast<std::size_t>(got));
        const std::size_t end = part.find_first_of("\r\n");
        line += part.substr(0, end);
        ended = end != std::string_view::npos;
    }
    if (line.size() > kLongestLookupLine) return FirstLine::kTooLong;
    return ended || !line.empty() ? FirstLine::kRead : FirstLine::kNone;
}

// Names are UTF-8, which a path made from a plain string is not on Windows.
std::filesystem::path pathOf(const std::string& name) {
    return std::u8string(name.begin(), name.end());
}

std::string nameOf(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

// A relative name that is not found from the start directory, taken from the lookup file's folder.
std::string besideLookupFile(const std::string& lookupName, const std::string& name) {
    const std::filesystem::path given = pathOf(name);
    if (name.empty() || given.is_absolute() || isHttpAddress(name) || fileExists(name)) return name;
    const std::string beside = nameOf(pathOf(lookupName).parent_path() / given);
    return fileExists(beside) ? beside : name;
}

}  // namespace

LookupResult resolveLookupFile(const std::string& lookupName) {
    LookupResult result;
    result.lookupName = lookupName;
    if (!fileExists(lookupName)) return result;
    std::string line;
    const FirstLine read = readFirstLine(lookupName, line);
    // A game file written on one long line is still a game file.
    if (read == FirstLine::kTooLong && !line.starts_with('<')) {
        result.status = LookupResult::Status::kTooLong;
        return result;
    }
    if (read == FirstLine::kNone) {
        result.status = LookupResult::Status::kEmpty;
        return result;
    }
    result.status = LookupResult::Status::kResolved;
    result.gameFile =
        line.starts_with('<') ? lookupName : besideLookupFile(lookupName, rtrimmed(line));
    return result;
}

LookupResult gameLocation(const std::string& location) {
    if (location.starts_with('@')) return resolveLookupFile(location.substr(1));
    LookupResult given;
    given.status = LookupResult::Status::kResolved;
    given.gameFile = location;
    return given;
}

std::string LookupResult::description() const {
    switch (status) {
        case Status::kResolved:
            return "resolved to " + gameFile;
        case Status::kMissing:
            return "Cannot find lookup file " + lookupName;
        case Status::kEmpty:
            // The file has no first line to name a game file.
            return "Cannot read the game file name from lookup file " + lookupName;
        case Status::kTooLong:
            return "The first line of lookup file " + lookupName + " is longer than " +
                   std::to_string(kLongestLookupLine) + " bytes: it names no game file";
    }
    return {};
}

}  // namespace kelvo
