/*
 * Parses the card route into one normal key and reads that key back into a CardRequest. cardKey
 * checks the kind, size, number and team and writes every parameter out in a fixed order.
 * Different ways of asking for one card then share one stored document. cardRequestOf accepts only
 * a key that cardKey accepts again and adds the teams' colours.
 */
#include "web/card_route.h"

#include <charconv>

namespace kelvo::web {

namespace {

constexpr std::string_view kPng = ".png";
// A goal or a period beyond this is no card of any game.
constexpr int kMostNumber = 999;

struct Parameters {
    std::string_view size = {};
    std::string_view number = {};
    std::string_view team = {};
};

Parameters parametersOf(std::string_view query) {
    return {queryValue(query, "size"), queryValue(query, "n"), queryValue(query, "team")};
}

// An absent number reads as 0, which means the last goal or period. Otherwise only a whole decimal
// from 0 to kMostNumber passes, so "2x", "-1" or "1000" give nullopt.
std::optional<int> numberOf(std::string_view text) {
    if (text.empty()) return 0;
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || number < 0 || number > kMostNumber)
        return std::nullopt;
    return number;
}

}  // namespace

// Walks the '&'-separated pairs and overwrites on each match, so the last one wins: "n=1&n=3"
// gives "3". A pair without '=' never matches, and an empty query gives an empty view.
std::string_view queryValue(std::string_view query, std::string_view name) {
    std::string_view found;
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The min lets the last pair, which has no '&' after it, be removed without going past the
        // end.
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name)
            found = pair.substr(equals + 1);
    }
    return found;
}

bool isCardRoute(std::string_view route) {
    return route.starts_with(kCardRoutePrefix) && route.ends_with(kPng);
}

// Example: route "/api/card/goal.png" with query "n=2" gives "/api/card/goal.png?size=" plus the
// default size's name and "&n=2&team=H". A team of "X" or an unknown size gives nullopt.
std::optional<std::string> cardKey(std::string_view route, std::string_view query) {
    if (!isCardRoute(route)) return std::nullopt;
    route.remove_prefix(kCardRoutePrefix.size());
    route.remove_suffix(kPng.size());
    const std::optional<CardKind> kind = cardKindNamed(route);
    const Parameters given = parametersOf(query);
    const std::optional<CardSize> size =
        given.size.empty() ? kDefaultCardSize : cardSizeNamed(given.size);
    const std::optional<int> number = numberOf(given.number);
    const std::string_view team = given.team.empty() ? "H" : given.team;
    if (!kind || !size || !number || (team != "H" && team != "V")) return std::nullopt;
    return std::string(kCardRoutePrefix) + cardKindName(*kind) +
           ".png?size=" + cardSizeName(*size) + "&n=" + std::to_string(*number) +
           "&team=" + std::string(team);
}

std::optional<CardRequest> cardRequestOf(std::string_view key, const WebColors& colors) {
    const std::size_t mark = key.find('?');
    // Running the key back through cardKey rejects any key whose kind, size, number or team cannot
    // be read.
    if (mark == std::string_view::npos || !cardKey(key.substr(0, mark), key.substr(mark + 1)))
        return std::nullopt;
    std::string_view kind = key.substr(kCardRoutePrefix.size(), mark - kCardRoutePrefix.size());
    kind.remove_suffix(kPng.size());
    const Parameters given = parametersOf(key.substr(mark + 1));
    CardRequest request;
    request.kind = *cardKindNamed(kind);
    request.size = *cardSizeNamed(given.size);
    request.number = *numberOf(given.number);
    request.team = given.team == "V" ? kVisitor : kHome;
    request.colours = {colors.visitorColor(), colors.homeColor()};
    return request;
}

std::string cardUsage() {
    return "Ask for a card as /api/card/KIND.png?size=WxH: KIND final, score, goal, period or "
           "lineup; WxH 1080x1080, 1080x1350, 1080x1920, 1200x675 or 1200x630; n=N for a goal "
           "or period, team=V or H for a line-up\n";
}

}  // namespace kelvo::web
