#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"
#include "pages/score_cards.h"

namespace kelvo::web {

// Draws a score card as PNG bytes; empty when the game has no such card. The server is handed
// one by the program that has a renderer (kelvo-serve links the PDF's), and without one it
// serves no cards: the web layer draws no pictures of its own.
using CardRenderer = std::function<std::string(const GameSnapshot&, const CardRequest&)>;
using CardRendererPtr = std::shared_ptr<const CardRenderer>;

// "/api/card/<kind>.png?size=WxH": a card of the game, also "&n=N" (the goal or the period;
// the last one without) and "&team=V|H" (whose line-up).
inline constexpr std::string_view kCardRoutePrefix = "/api/card/";

bool isCardRoute(std::string_view route);

// The card a request asks for, under one name for every way of asking (the document's key:
// "/api/card/goal.png?size=1080x1080&n=2&team=H"); empty when the kind, size, number or team
// cannot be read. Other parameters, such as delay, are left to their own readers.
std::optional<std::string> cardKey(std::string_view route, std::string_view query);
// The request a key names, with the teams' colours.
std::optional<CardRequest> cardRequestOf(std::string_view key, const WebColors& colors);

// The value of the last "name=value" of a query ("" where it has none), as the routes read them.
std::string_view queryValue(std::string_view query, std::string_view name);

// "Ask for a card as ..." for a request that names none.
std::string cardUsage();

}  // namespace kelvo::web
