#pragma once

#include <string>
#include <vector>

#include "game/game_model.h"
#include "pages/page_lines.h"

namespace kelvo {

// The game as one document: a title block, then each chosen page under its heading.
struct GameDocument {
    std::vector<std::string> title;  // teams; date and venue; score
    std::vector<PageLines> pages;
};

// "Visitor vs Home", "date at venue", "Score: Visitor 2, Home 3".
std::vector<std::string> documentTitle(const GameModel& model);

}  // namespace kelvo
