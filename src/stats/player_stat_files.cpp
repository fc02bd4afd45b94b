#include "player_stat_files.h"

#include "file_system.h"

namespace kelvo {

std::shared_ptr<PlayerStatFiles> readPlayerStatFiles(const PlayerStatPaths& paths,
                                                     std::vector<std::string>* unreadSeasons) {
    auto files = std::make_shared<PlayerStatFiles>();
    for (int team = 0; team < 2; ++team) {
        const std::string& path = paths.season[team];
        if (!path.empty() && !files->season.readSeasonFile(team, path) && unreadSeasons)
            unreadSeasons->push_back(path);
    }
    for (int team = 0; team < 2; ++team) {
        const std::string& path = paths.career[team];
        if (!path.empty()) files->career.readCareerFile(team, path);
    }
    return files;
}

// A file that cannot be read counts as empty, as its reader then holds nothing of it.
void PlayerStatSources::keep(std::optional<std::string>& bytes, const std::string& path) {
    bytes.emplace();
    if (!readWholeFile(path, *bytes)) bytes->clear();
}

std::shared_ptr<PlayerStatFiles> PlayerStatSources::read() const {
    auto files = std::make_shared<PlayerStatFiles>();
    for (int team = 0; team < 2; ++team) {
        if (season_[team]) files->season.readSeasonText(team, *season_[team]);
        if (career_[team]) files->career.readCareerText(team, *career_[team]);
    }
    return files;
}

}  // namespace kelvo
