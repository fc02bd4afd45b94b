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
        if (!path.empty() && !files->season.readSeasonFile(team, path) && unreadSeasons)
            unreadSeasons->push_back(path);
    }
    for (int team = 0; team < 2; ++team) {
        const std::string& path = paths.career[team];
        if (!path.empty()) files->career.readCareerFile(team, path);
    }
    return files;
}

// Read as the readers read a file; one that cannot be read counts as empty, as its reader then
// holds nothing of it.
void PlayerStatSources::keep(std::optional<std::string>& text, const std::string& path) {
    const std::optional<std::string> lines =
        fileExists(path) ? readLinesAsText(path) : std::nullopt;
    text = lines.value_or(std::string());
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
