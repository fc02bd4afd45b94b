#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/player_texts.h"
#include "pages/viewer_texts.h"

namespace kelvo {

// One row of a page: lines that belong together and are never parted (a label's lines, one list
// line, or a play with its continuation lines).
struct PageRow {
    std::vector<std::string> lines;
    bool highlighted = false;  // a highlighted play (a goal), drawn on the viewer's yellow
};

// The texts of one page as lines, in the order kelvo-text prints them.
struct PageLines {
    std::string name;     // "general", "plays", "player", ...
    std::string caption;  // the page's tab caption, "Play-by-play"
    std::vector<PageRow> rows;
};

// The lines of a viewer page or the scoreboard; nothing for a name that is no such page.
std::optional<PageLines> viewerPageLines(std::string_view name, const ViewerTexts& texts);

// Every viewer page in tab order, then the scoreboard.
std::vector<PageLines> allViewerPages(const ViewerTexts& texts);

// The player window's texts as the page "player".
PageLines playerPageLines(const PlayerTexts& texts);

// Appends "== NAME ==" and every line of the page, each followed by a newline.
void appendPageText(const PageLines& page, std::string& out);

}  // namespace kelvo
