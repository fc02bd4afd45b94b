#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelvo {
struct GameSnapshot;
}

namespace kelvo::web {

class Content;

// What answers a route.
enum class RouteKind {
    kAsset,    // a file of the assets folder; a page's slots filled in (see assetDocument)
    kFeed,     // a document of the content, rendered on its first request; 503 before the game
    kView,     // the live page's view or one of its pages, all rendered together
    kRequest,  // answered anew for each request (the player document, the event stream)
};

// Whose route it is: a game's (at "/", or at "/g/<id>/" under a wall), the wall's, or both.
enum RouteSides : unsigned { kGameSide = 1, kWallSide = 2, kBothSides = 3 };

// One route of the server, and the file that holds it in a published folder.
struct Route {
    std::string_view path;  // below the game's or the wall's root
    std::string_view file;  // its name in a published folder; empty: not published
    RouteKind kind = RouteKind::kFeed;
    unsigned sides = kGameSide;
    std::string_view type;                            // the Content-Type
    std::string_view asset;                           // kAsset: the file of the assets folder
    std::string (*render)(const Content&) = nullptr;  // kFeed: the document
};

// Every route, in the order a folder is published: the pages last, so that a page that polls
// finds its files in place, and the fan pages before the view that names their tags.
std::span<const Route> routes();
// The route of that path on a game's server (wall false) or on a wall's; null when none.
const Route* findRoute(std::string_view path, bool wall);

// Where a page takes the game's documents from, written into its <html data-follow="...">.
enum class PageSource { kServer, kFolder };
// An asset's bytes; a page's slots filled in: its title naming the game (game may be null before
// the first one) and where it follows the game from.
std::string assetDocument(const Route& route, const GameSnapshot* game, PageSource source);
// Whether the asset's bytes name the game, so that each game's content renders its own.
bool namesTheGame(const Route& route);

inline constexpr std::string_view kEventsRoute = "/api/events";
inline constexpr std::string_view kPlayerRoute = "/api/player.json";
inline constexpr std::string_view kViewRoute = "/api/view.json";
// Followed by a page's id and ".json".
inline constexpr std::string_view kPageRoutePrefix = "/api/page/";
// A server that follows several games: the list of them, and the path each is served under
// ("/g/<id>/").
inline constexpr std::string_view kGamesRoute = "/api/games.json";
inline constexpr std::string_view kGamePathPrefix = "/g/";

}  // namespace kelvo::web
