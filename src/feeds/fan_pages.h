#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// One page of the live page as a JSON document of tables and rows, composed from the snapshot
// with the figures of the viewer's page of the same name.
struct FanPage {
    std::string id;  // "general", "summary", "team", "home", "visitor", "plays", "scoring"
    std::string title;
    std::string json;
};

inline constexpr std::string_view kFanPageIds[] = {"general", "summary", "team",   "home",
                                                   "visitor", "plays",   "scoring"};

// The seven pages in the viewer's tab order.
std::vector<FanPage> fanPages(const GameSnapshot& snapshot);

// A page's entity tag: it stays while the page's bytes stay, whatever the snapshot.
std::string fanPageTag(std::string_view body);

// What a live page needs besides the pages: the sequence, the scoreboard fields, the band, the
// colours, each page's title and tag, so that the page fetches only the pages that changed, and
// the moments the snapshot brought.
std::string fanViewJson(const GameSnapshot& snapshot, const WebColors& colors,
                        const std::vector<FanPage>& pages);

}  // namespace kelvo
