#pragma once

#include <string>
#include <string_view>

#include "player_texts.h"
#include "viewer_texts.h"

namespace kelvo::cli {

// Appends "== NAME ==" and the texts of that page; false for a name that is no viewer page.
bool appendViewerPage(std::string_view name, const ViewerTexts& texts, std::string& out);

// Appends the player window's texts as the page "player".
void appendPlayerPage(const PlayerTexts& texts, std::string& out);

// A label: each line break inside it ('\r') as a newline, then a newline.
void appendLabel(std::string_view text, std::string& out);

// A list or memo: each line as it is held, one per line.
void appendLines(const TextLines& lines, std::string& out);

}  // namespace kelvo::cli
