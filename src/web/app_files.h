#pragma once

#include <string>
#include <string_view>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"

namespace kelvo::web {

// What lets a fan share the game and keep it as an app: the link preview's tags, which crawlers
// read from the page's HTML (they run no script), and the web manifest with the home team's
// colour. Both are made from the snapshot; null before the first game.

inline constexpr std::string_view kManifestRoute = "/manifest.webmanifest";
inline constexpr std::string_view kManifestType = "application/manifest+json; charset=utf-8";

// "Hollin Larks 7, Riverbend Otters 0 · Final": home first, then where the game stands.
std::string shareDescription(const GameSnapshot& snapshot);
// The page with its "{{shareTitle}}" and "{{shareText}}" slots filled, HTML-escaped.
std::string withShareTags(std::string page, const GameSnapshot* snapshot);
// The web manifest: the game's names, the home team's colour, the app's icons.
std::string appManifest(const GameSnapshot* snapshot, const WebColors& colors);

}  // namespace kelvo::web
