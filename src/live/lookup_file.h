#pragma once

#include <cstddef>
#include <string>

namespace kelvo {

// The longest first line read from a lookup file: far more than any file name, far less than a
// large file without line ends.
constexpr std::size_t kLongestLookupLine = 8192;

// What a lookup file named. Converts to true only when it named a game file.
struct LookupResult {
    enum class Status { kResolved, kMissing, kEmpty, kTooLong };
    Status status = Status::kMissing;
    std::string lookupName;  // the file looked up
    std::string gameFile;

    explicit operator bool() const { return status == Status::kResolved; }
    // Why no game file was named, or which one was.
    std::string description() const;
};

// Resolves the file named after "@": its first line, without trailing blanks, names the game file,
// unless that line begins with "<", which makes the lookup file itself the game file. A relative
// name not found from the start directory is taken from the lookup file's folder.
LookupResult resolveLookupFile(const std::string& lookupName);
// A game's location: as given, or for "@" and a lookup file the game file the lookup names.
LookupResult gameLocation(const std::string& location);

}  // namespace kelvo
