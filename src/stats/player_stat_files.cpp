/*
 * Builds one shared set of season and career readers from the given paths. Both teams' season
 * files are read first, then both career files, and the season paths that could not be read are
 * collected.
 */
#include "stats/player_stat_files.h"

#include "files/file_checks.h"
#include "game/text_utils.h"
#include "stats/stat_file_reading.h"

namespace kelvo {

std::shared_ptr<PlayerStatFiles> readPlayerStatFiles(const PlayerStatPaths& paths,
                                                     std::vector<std::string>* unreadSeasons) {
    auto files = std::make_shared<PlayerStatFiles>();
    for (int team = 0; team < 2; ++team) {
        const std::string& path = paths.season[team];
        // A failed season path is recorded only when the caller passes a list; career reads report
        // nothing.
        if (!path.empty() && !files->season.readSeasonFile(team, path) && unreadSeasons)
            unreadSeasons->push_back(path);
    }
    for (int team = 0; team < 2; ++team) {
        const std::string& path = paths.career[team];
        if (!path.empty()) files->career.readCareerFile(team, path);
    }
    return files;
}

}  // namespace kelvo
