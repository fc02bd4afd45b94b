#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/game_model.h"
#include "game/game_reader.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"

namespace kelvo::fuzz {

// The readers take paths: each input is written to a file of this process's own folder, beside
// the game reader's work copy. The folder is removed when the process ends.
class FuzzFiles {
public:
    FuzzFiles();
    ~FuzzFiles();
    FuzzFiles(const FuzzFiles&) = delete;
    FuzzFiles& operator=(const FuzzFiles&) = delete;

    // Writes the input and returns its path.
    const std::string& write(std::string_view bytes);
    const std::string& workCopyPath() const { return workCopy_; }

private:
    std::string dir_;
    std::string input_;
    std::string workCopy_;
};

// The three readers over one model, as the program holds them.
struct FuzzReaders {
    FuzzFiles files;
    std::unique_ptr<GameModel> model = std::make_unique<GameModel>();
    GameReader game{*model, files.workCopyPath()};
    SeasonReader season;
    CareerReader career;
};

}  // namespace kelvo::fuzz
