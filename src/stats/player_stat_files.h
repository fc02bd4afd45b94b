#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "stats/career_reader.h"
#include "stats/season_reader.h"

namespace kelvo {

// The season and career files of both teams as read at one time. Once read they are shared
// read-only with the threads that compose player texts from them.
struct PlayerStatFiles {
    SeasonReader season;
    CareerReader career;
};

using PlayerStatFilesPtr = std::shared_ptr<const PlayerStatFiles>;

// Paths by team (visitor, home); an empty path is not read.
struct PlayerStatPaths {
    std::array<std::string, 2> season;
    std::array<std::string, 2> career;
};

// Season files first, visitor then home, then the career files, as the main window reads them.
// The season files that could not be read, in that order, for the caller to report.
std::shared_ptr<PlayerStatFiles> readPlayerStatFiles(const PlayerStatPaths& paths,
                                                     std::vector<std::string>* unreadSeasons);

}  // namespace kelvo
