/*
 * Holds the server's route table and the lookups over it. The helpers asset, feed, view and
 * request build each Route with the defaults of its kind. findRoute scans the table in order for a
 * path on one side. assetDocument turns an asset into its bytes, filling in the slots of an HTML
 * page.
 */
#include "web/routes.h"

#include "feeds/feeds.h"
#include "feeds/format_writers.h"
#include "feeds/game_list.h"
#include "feeds/match_centre_json.h"
#include "web/app_files.h"
#include "web/assets.h"
#include "web/content.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kJson = "application/json; charset=utf-8";
constexpr std::string_view kScript = "text/javascript; charset=utf-8";

// The published file defaults to the asset's name; the wall's "/" serves "wall.html" but is
// published as "index.html".
constexpr Route asset(std::string_view path, std::string_view name, std::string_view type,
                      unsigned sides = kBothSides, std::string_view file = {}) {
    return {path, file.empty() ? name : file, RouteKind::kAsset, sides, type, name};
}

// JSON on the game's side unless told otherwise; the document comes from render.
Route feed(std::string_view path, std::string_view file, std::string (*render)(const Content&),
           std::string_view type = kJson, unsigned sides = kGameSide) {
    return {path, file, RouteKind::kFeed, sides, type, {}, render};
}

// No render function or asset: view documents are made elsewhere, and this only names their path
// and file.
constexpr Route view(std::string_view path, std::string_view file) {
    return {path, file, RouteKind::kView, kGameSide, kJson, {}};
}

// No file, so a published folder never holds it; every request is answered anew.
constexpr Route request(std::string_view path) {
    return {path, {}, RouteKind::kRequest, kGameSide, kJson, {}};
}

// A route is added here, once: the server answers it, a published folder holds its file (when
// it names one) and a wall's game has it under "/g/<id>/".
const Route kRoutes[] = {
    asset("/live.css", "live.css", "text/css; charset=utf-8"),
    asset("/colors.js", "colors.js", kScript),
    asset("/follow.js", "follow.js", kScript),
    // Also at the wall's top, where the games' pages of earlier versions loaded them from.
    asset("/matchcentre.js", "matchcentre.js", kScript),
    asset("/live.js", "live.js", kScript),
    asset("/overlay.js", "overlay.js", kScript),
    asset("/wall.js", "wall.js", kScript, kWallSide),
    feed("/api/scoreboard.json", "scoreboard.json",
         [](const Content& c) { return scoreboardJson(*c.snapshot); }),
    feed("/api/vmix.json", "vmix.json",
         [](const Content& c) { return vmixJson(*c.snapshot, c.colors); }),
    feed(
        "/api/scoreboard.xml", "scoreboard.xml",
        [](const Content& c) { return scoreboardXml(*c.snapshot); },
        "application/xml; charset=utf-8"),
    feed(
        "/api/scoreboard.csv", "scoreboard.csv",
        [](const Content& c) { return scoreboardCsv(*c.snapshot); }, "text/csv; charset=utf-8"),
    feed("/api/game.json", "game.json",
         [](const Content& c) {
             const GameSnapshot& game = *c.snapshot;
             return gameJson(game.model, game.facts, game.lineups, game.timeline);
         }),
    feed("/api/pages.json", "pages.json",
         [](const Content& c) { return pagesJson(*c.snapshot, c.colors); }),
    feed("/api/moments.json", "moments.json",
         [](const Content& c) { return momentsJson(c.moments->moments); }),
    feed("/api/lineups.json", "lineups.json",
         [](const Content& c) { return lineupsJson(*c.snapshot); }),
    feed("/api/timeline.json", "timeline.json",
         [](const Content& c) { return timelineJson(*c.snapshot); }),
    feed("/api/vmix-lineup.json", "vmix-lineup.json",
         [](const Content& c) { return vmixLineupJson(*c.snapshot); }),
    feed(
        kGamesRoute, "games.json",
        [](const Content& c) { return gameListJson(c.sequence, *c.wallEntries); }, kJson,
        kWallSide),
    asset("/favicon.svg", "favicon.svg", "image/svg+xml"),
    view("/api/page/general.json", "page-general.json"),
    view("/api/page/summary.json", "page-summary.json"),
    view("/api/page/team.json", "page-team.json"),
    view("/api/page/home.json", "page-home.json"),
    view("/api/page/visitor.json", "page-visitor.json"),
    view("/api/page/plays.json", "page-plays.json"),
    view("/api/page/scoring.json", "page-scoring.json"),
    view(kViewRoute, "view.json"),
    // Sharing, alerts and the app on the home screen (web/app_files.h): beside each game's page,
    // so that each game of a wall is an app of its own.
    asset("/app.js", "app.js", kScript, kGameSide),
    asset("/share.js", "share.js", kScript, kGameSide),
    asset("/alerts.js", "alerts.js", kScript, kGameSide),
    asset("/sw-push.js", "sw-push.js", kScript, kGameSide),
    asset("/sw.js", "sw.js", kScript, kGameSide),
    asset("/app-icon-192.png", "app-icon-192.png", "image/png", kGameSide),
    asset("/app-icon-512.png", "app-icon-512.png", "image/png", kGameSide),
    asset("/apple-touch-icon.png", "apple-touch-icon.png", "image/png", kGameSide),
    feed(
        kManifestRoute, "manifest.webmanifest",
        [](const Content& c) { return appManifest(c.snapshot.get(), c.colors); }, kManifestType),
    // Each player's file is published by FolderPublisher, as the players change with the game.
    request(kPlayerRoute),
    request(kEventsRoute),
    asset("/", "index.html", kHtml, kGameSide),
    asset("/overlay", "overlay.html", kHtml, kGameSide),
    asset("/", "wall.html", kHtml, kWallSide, "index.html"),
};

// A linear search by name; an unknown name gives empty bytes, so assetDocument returns an empty
// text and namesTheGame returns false.
std::string_view assetBytes(std::string_view name) {
    for (const Asset& asset : assets()) {
        if (asset.name == name) return asset.bytes;
    }
    return {};
}

// Only the first occurrence is replaced, and a missing slot leaves the text unchanged.
void fill(std::string& text, std::string_view slot, std::string_view value) {
    const std::size_t at = text.find(slot);
    if (at != std::string::npos) text.replace(at, slot.size(), value);
}

}  // namespace

// The span keeps the table's order, which is the order a folder is published in.
std::span<const Route> routes() {
    return kRoutes;
}

// The first match wins. "/" is listed twice: a game (side 1) finds index.html, while for a wall
// (side 2) 1 & 2 is 0, so it skips that entry and finds wall.html. kBothSides (3) matches either
// side.
const Route* findRoute(std::string_view path, bool wall) {
    const unsigned side = wall ? kWallSide : kGameSide;
    for (const Route& route : kRoutes) {
        if (route.path == path && (route.sides & side) != 0) return &route;
    }
    return nullptr;
}

std::string assetDocument(const Route& route, const GameSnapshot* game, PageSource source) {
    std::string text(assetBytes(route.asset));
    // The type is compared with kHtml exactly, so only assets typed as HTML get slots filled;
    // others return their bytes as stored.
    if (route.type != kHtml) return text;
    // The title names the game, so that a bookmark or a tab says which one.
    std::string title;
    // Before the first game, the title is "Kelvo".
    appendHtmlText(title, game ? game->facts.caption : "Kelvo");
    fill(text, "{{caption}}", title);
    // Folder pages follow "files" and server pages follow "server", which is what the page reads
    // to know where its documents come from.
    fill(text, "{{follow}}", source == PageSource::kFolder ? "files" : "server");
    return withShareTags(std::move(text), game);
}

// Looks at the raw bytes for the caption slot: a true answer means each game's content renders its
// own copy of this asset.
bool namesTheGame(const Route& route) {
    return assetBytes(route.asset).find("{{caption}}") != std::string_view::npos;
}

}  // namespace kelvo::web
