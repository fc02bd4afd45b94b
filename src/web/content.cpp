#include "web/content.h"

#include <algorithm>
#include <cctype>

#include "feeds/format_writers.h"
#include "web/assets.h"
#include "web/server_limits.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kJson = "application/json; charset=utf-8";

struct AssetRoute {
    std::string_view route;
    std::string_view asset;
    std::string_view type;
};

constexpr AssetRoute kAssetRoutes[] = {
    {"/", "index.html", kHtml},
    {"/overlay", "overlay.html", kHtml},
    {"/live.css", "live.css", "text/css; charset=utf-8"},
    {"/live.js", "live.js", "text/javascript; charset=utf-8"},
    {"/overlay.js", "overlay.js", "text/javascript; charset=utf-8"},
    {"/follow.js", "follow.js", "text/javascript; charset=utf-8"},
};

constexpr std::string_view kFeedRoutes[] = {
    "/api/scoreboard.json", "/api/vmix.json",  "/api/scoreboard.xml", "/api/scoreboard.csv",
    "/api/game.json",       "/api/pages.json", kPlayerRoute};
constexpr std::size_t kLongestUni = 4;

std::string_view assetBytes(std::string_view name) {
    for (const Asset& asset : assets()) {
        if (asset.name == name) return asset.bytes;
    }
    return {};
}

// The page's title names the game, so a bookmark or a tab says which one.
std::string withTitle(std::string_view page, const SnapshotPtr& snapshot) {
    constexpr std::string_view kSlot = "{{caption}}";
    std::string text(page);
    const std::size_t at = text.find(kSlot);
    if (at == std::string::npos) return text;
    std::string caption;
    appendHtmlText(caption, snapshot ? snapshot->texts.board.caption : "Kelvo");
    return text.replace(at, kSlot.size(), caption);
}

void addFeeds(Content& content, const GameSnapshot& snapshot, const WebColors& colors) {
    const struct {
        std::string_view route;
        std::string_view type;
        std::string body;
    } feeds[] = {
        {"/api/scoreboard.json", kJson, scoreboardJson(snapshot)},
        {"/api/vmix.json", kJson, vmixJson(snapshot)},
        {"/api/scoreboard.xml", "application/xml; charset=utf-8", scoreboardXml(snapshot)},
        {"/api/scoreboard.csv", "text/csv; charset=utf-8", scoreboardCsv(snapshot)},
        {"/api/game.json", kJson, gameJson(snapshot.model)},
        {"/api/pages.json", kJson, pagesJson(snapshot, colors)},
    };
    for (const auto& feed : feeds)
        content.routes[std::string(feed.route)] = Resource{std::string(feed.type), feed.body, true};
}

const PlayerStatFiles& noStatFiles() {
    static const PlayerStatFiles none;
    return none;
}

bool isUni(std::string_view text) {
    return !text.empty() && text.size() <= kLongestUni &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The snapshot as one event, for the page's event stream and for the push alike.
StreamEvent snapshotEvent(const Content& content) {
    const auto pages = content.routes.find("/api/pages.json");
    return StreamEvent{content.sequence, "game", pages->second.body, true};
}

}  // namespace

bool isFeedRoute(std::string_view route) {
    for (std::string_view feed : kFeedRoutes) {
        if (feed == route) return true;
    }
    return route == "/api/events";
}

ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors,
                         PlayerStatFilesPtr statFiles) {
    auto content = std::make_shared<Content>();
    content->snapshot = snapshot;
    content->statFiles = std::move(statFiles);
    content->sequence = snapshot ? snapshot->sequence : 0;
    // Appended, not added up: g++ 12 warns wrongly of an overlap for a literal + string.
    content->etag.append(1, '"').append(std::to_string(content->sequence)).append(1, '"');
    for (const AssetRoute& asset : kAssetRoutes) {
        content->routes[std::string(asset.route)] =
            Resource{std::string(asset.type), withTitle(assetBytes(asset.asset), snapshot)};
    }
    if (!snapshot) return content;
    addFeeds(*content, *snapshot, colors);
    content->event = eventStreamText(snapshotEvent(*content));
    return content;
}

std::string eventStreamText(const StreamEvent& event) {
    return "id: " + std::to_string(event.id) + "\nevent: " + event.name + "\ndata: " + event.data +
           "\n\n";
}

std::vector<StreamEvent> streamEvents(const Content& content) {
    if (!content.snapshot) return {};
    return {snapshotEvent(content)};
}

std::optional<PlayerReply> playerReply(const Content& content, std::string_view query) {
    std::string_view team;
    std::string_view uni;
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = pair.substr(0, equals);
        if (name == "team") team = pair.substr(equals + 1);
        if (name == "uni") uni = pair.substr(equals + 1);
    }
    if (!content.snapshot || (team != "V" && team != "H") || !isUni(uni)) return std::nullopt;
    PlayerReply reply;
    reply.body =
        playerJson(*content.snapshot, content.statFiles ? *content.statFiles : noStatFiles(),
                   team == "H" ? kHome : kVisitor, uni, reply.found);
    return reply;
}

}  // namespace kelvo::web
