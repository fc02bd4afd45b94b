#include "web/content.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "feeds/fan_pages.h"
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
    {"/favicon.svg", "favicon.svg", "image/svg+xml"},
};

constexpr AssetRoute kWallRoutes[] = {
    {"/", "wall.html", kHtml},
    {"/wall.js", "wall.js", "text/javascript; charset=utf-8"},
    // The games' pages under "/g/<id>/" load these from the top.
    {"/live.css", "live.css", "text/css; charset=utf-8"},
    {"/live.js", "live.js", "text/javascript; charset=utf-8"},
    {"/overlay.js", "overlay.js", "text/javascript; charset=utf-8"},
    {"/follow.js", "follow.js", "text/javascript; charset=utf-8"},
    {"/favicon.svg", "favicon.svg", "image/svg+xml"},
};

constexpr std::string_view kFeedRoutes[] = {
    "/api/scoreboard.json", "/api/vmix.json",  "/api/scoreboard.xml", "/api/scoreboard.csv",
    "/api/game.json",       "/api/pages.json", kPlayerRoute,          "/api/moments.json"};
constexpr std::size_t kLongestUni = 4;
// Smaller answers fit one packet either way.
constexpr std::size_t kCompressFrom = 1024;
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kGzipMemLevel = 8;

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
    appendHtmlText(caption,
                   snapshot ? snapshot->facts.text(snapshot->texts.board.caption) : "Kelvo");
    return text.replace(at, kSlot.size(), caption);
}

void addFeeds(Content& content, const GameSnapshot& snapshot, const WebColors& colors) {
    const struct {
        std::string_view route;
        std::string_view type;
        std::string body;
    } feeds[] = {
        {"/api/scoreboard.json", kJson, scoreboardJson(snapshot)},
        {"/api/vmix.json", kJson, vmixJson(snapshot, colors)},
        {"/api/scoreboard.xml", "application/xml; charset=utf-8", scoreboardXml(snapshot)},
        {"/api/scoreboard.csv", "text/csv; charset=utf-8", scoreboardCsv(snapshot)},
        {"/api/game.json", kJson,
         gameJson(snapshot.model, snapshot.facts, snapshot.lineups, snapshot.timeline)},
        {"/api/pages.json", kJson, pagesJson(snapshot, colors)},
    };
    for (const auto& feed : feeds)
        content.routes[std::string(feed.route)] = Resource{std::string(feed.type), feed.body, true};
    const std::vector<FanPage> pages = fanPages(snapshot);
    for (const FanPage& page : pages) {
        Resource resource{std::string(kJson), page.json, true};
        resource.etag = fanPageTag(page.json);
        content.routes[std::string(kPageRoutePrefix) + page.id + ".json"] = std::move(resource);
    }
    content.routes[std::string(kViewRoute)] =
        Resource{std::string(kJson), fanViewJson(snapshot, colors, pages), true};
}

std::string gzipped(std::string_view body) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits, kGzipMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&zs, static_cast<uLong>(body.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    zs.avail_in = static_cast<uInt>(body.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return result == Z_STREAM_END ? out : std::string();
}

bool isText(std::string_view type) {
    return type.starts_with("text/") || type.starts_with("application/") ||
           type.starts_with("image/svg");
}

void compressTexts(Content& content) {
    for (auto& [route, resource] : content.routes) {
        if (resource.body.size() < kCompressFrom || !isText(resource.type)) continue;
        std::string packed = gzipped(resource.body);
        if (!packed.empty() && packed.size() < resource.body.size())
            resource.gzipped = std::move(packed);
    }
}

std::string momentEvent(const Moment& moment) {
    return "event: moment\ndata: " + momentJson(moment) + "\n\n";
}

const MomentLogPtr& noMoments() {
    static const MomentLogPtr none = std::make_shared<const MomentLog>();
    return none;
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

// The snapshot as one event named name, its data the document at route.
StreamEvent snapshotEvent(const Content& content, std::string name, std::string_view route) {
    const auto document = content.routes.find(route);
    return StreamEvent{content.sequence, std::move(name), document->second.body, true};
}

// The small event the page follows (the band, the pages' tags, the new plays and moments), for
// the page's event stream and for the push alike.
StreamEvent viewEvent(const Content& content) {
    return snapshotEvent(content, "view", kViewRoute);
}

}  // namespace

MomentLogPtr appendMoments(const MomentLogPtr& log, const GameSnapshot* previous,
                           const GameSnapshot& snapshot) {
    const bool sameRun = log && previous && sameGame(previous->model, snapshot.model);
    if (sameRun && snapshot.moments.empty()) return log;
    auto next = sameRun ? std::make_shared<MomentLog>(*log) : std::make_shared<MomentLog>();
    for (const Moment& moment : snapshot.moments) {
        next->moments.push_back(moment);
        next->events.push_back(momentEvent(moment));
    }
    while (next->moments.size() > kMomentsKept) {
        next->moments.pop_front();
        next->events.pop_front();
    }
    return next;
}

std::optional<std::chrono::seconds> requestedDelay(std::string_view query) {
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        if (pair.substr(0, 6) != "delay=") continue;
        const std::string_view digits = pair.substr(6);
        if (digits.empty() || digits.size() > 3) return std::nullopt;
        int seconds = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            seconds = seconds * 10 + (c - '0');
        }
        if (seconds > kMaxDelay.count()) return std::nullopt;
        return std::chrono::seconds(seconds);
    }
    return std::chrono::seconds(0);
}

bool isFeedRoute(std::string_view route) {
    for (std::string_view feed : kFeedRoutes) {
        if (feed == route) return true;
    }
    if (route.starts_with(kPageRoutePrefix) && route.ends_with(".json")) {
        route.remove_prefix(kPageRoutePrefix.size());
        route.remove_suffix(std::string_view(".json").size());
        return std::find(std::begin(kFanPageIds), std::end(kFanPageIds), route) !=
               std::end(kFanPageIds);
    }
    return route == "/api/events" || route == kViewRoute;
}

ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors,
                         PlayerStatFilesPtr statFiles, MomentLogPtr moments) {
    auto content = std::make_shared<Content>();
    content->moments = moments ? std::move(moments) : noMoments();
    content->snapshot = snapshot;
    content->statFiles = std::move(statFiles);
    content->sequence = snapshot ? snapshot->sequence : 0;
    // Appended, not added up: g++ 12 warns wrongly of an overlap for a literal + string.
    content->etag.append(1, '"').append(std::to_string(content->sequence)).append(1, '"');
    for (const AssetRoute& asset : kAssetRoutes) {
        content->routes[std::string(asset.route)] =
            Resource{std::string(asset.type), withTitle(assetBytes(asset.asset), snapshot)};
    }
    if (!snapshot) {
        compressTexts(*content);
        return content;
    }
    addFeeds(*content, *snapshot, colors);
    content->routes["/api/moments.json"] =
        Resource{std::string(kJson), momentsJson(content->moments->moments), true};
    content->event = eventStreamText(snapshotEvent(*content, "game", "/api/pages.json"));
    content->viewEvent = eventStreamText(viewEvent(*content));
    compressTexts(*content);
    return content;
}

ContentPtr renderWallPage() {
    auto content = std::make_shared<Content>();
    content->moments = noMoments();
    for (const AssetRoute& asset : kWallRoutes) {
        content->routes[std::string(asset.route)] =
            Resource{std::string(asset.type), std::string(assetBytes(asset.asset))};
    }
    compressTexts(*content);
    return content;
}

Resource jsonResource(std::string body) {
    Resource resource{std::string(kJson), std::move(body), true};
    if (resource.body.size() >= kCompressFrom) {
        std::string packed = gzipped(resource.body);
        if (!packed.empty() && packed.size() < resource.body.size())
            resource.gzipped = std::move(packed);
    }
    return resource;
}

std::string eventStreamText(const StreamEvent& event) {
    return "id: " + std::to_string(event.id) + "\nevent: " + event.name + "\ndata: " + event.data +
           "\n\n";
}

std::vector<StreamEvent> streamEvents(const Content& content) {
    if (!content.snapshot) return {};
    return {viewEvent(content)};
}

std::vector<StreamEvent> momentEvents(const Content& content, std::uint64_t after) {
    std::vector<StreamEvent> events;
    for (const Moment& moment : content.moments->moments)
        if (moment.seq > after && moment.seq <= content.sequence)
            events.push_back(StreamEvent{moment.seq, "moment", momentJson(moment), false});
    return events;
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
