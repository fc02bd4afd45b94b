#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_model.h"
#include "pages/viewer_texts.h"

namespace kelvo::cli {

// The model and texts a run built; kept with its output so that the program may end without
// taking them apart.
struct RunState {
    std::unique_ptr<GameModel> model;
    ViewerTexts texts;
};

// What one run writes and its exit status: 0 composed, 1 incomplete game file, 2 no game file or
// a wrong command line.
struct RunOutput {
    std::string out;
    std::string err;
    int status = 0;
    std::shared_ptr<RunState> retained;
};

RunOutput runKelvoText(const std::vector<std::string_view>& args);

}  // namespace kelvo::cli
