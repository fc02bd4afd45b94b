#pragma once

#include <string>

namespace kelvo {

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
