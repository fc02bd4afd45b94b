/*
 * Holds what the server answers for one snapshot or wall, rendering each document on its first
 * request and keeping it. document() finds the route's owner through ownerOf: asset files go to
 * the shared assets content, everything else is rendered here. Each route has an Entry whose own
 * mutex serialises rendering. mutex_ guards only the map and the pointers and is released while
 * rendering, so different routes render at once. The view and the fan pages are rendered together
 * by renderView. The moment log and the stream events are built from the same content for the
 * page's stream and the push.
 */
#include "web/content.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "feeds/fan_pages.h"
#include "feeds/format_writers.h"
#include "feeds/game_list.h"
#include "feeds/team_colors.h"
#include "web/app_files.h"
#include "web/assets.h"
#include "web/server_limits.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kJson = "application/json; charset=utf-8";

constexpr std::size_t kLongestUni = 4;
// Smaller answers fit one packet either way.
constexpr std::size_t kCompressFrom = 1024;
// The extra 16 on the window bits makes zlib write a gzip header and trailer rather than a zlib
// one.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kGzipMemLevel = 8;

// Whether the content has what the route's document is made of: the game's snapshot, or the
// wall's list of games.
bool holds(const Content& content, const Route& route) {
    // Assets are served with or without a game.
    if (route.kind == RouteKind::kAsset) return true;
    // The app's manifest has its defaults before the first game, as the page it belongs to has.
    if (route.path == kManifestRoute) return !content.wall;
    // A request route never has a stored document, so hasRoute is false for it.
    if (route.kind == RouteKind::kRequest) return false;
    return content.wall ? content.wallEntries != nullptr : content.snapshot != nullptr;
}

// The card a key names (cardKey); an empty type when the game has none.
Resource renderCard(const Content& content, std::string_view key) {
    const std::optional<CardRequest> request = cardRequestOf(key, content.colors);
    // With no snapshot, no renderer or an unreadable key, the card is empty. An empty type means
    // there is no document.
    if (!content.snapshot || !content.cards || !request) return {};
    std::string png = (*content.cards)(*content.snapshot, *request);
    if (png.empty()) return {};
    return Resource{"image/png", std::move(png), true};
}

Resource renderDocument(const Content& content, std::string_view path) {
    if (path.starts_with(kCardRoutePrefix)) return renderCard(content, path);
    const Route* route = findRoute(path, content.wall);
    if (!route || !holds(content, *route)) return {};
    // An asset's Resource keeps api false, unlike feeds and cards.
    if (route->kind == RouteKind::kAsset)
        return Resource{std::string(route->type),
                        assetDocument(*route, content.snapshot.get(), PageSource::kServer)};
    if (route->kind != RouteKind::kFeed) return {};
    return Resource{std::string(route->type), route->render(content), true};
}

std::string gzipped(std::string_view body) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits, kGzipMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound sizes the buffer so that one deflate call with Z_FINISH can finish. Anything
    // other than Z_STREAM_END is treated as failure and gives an empty string.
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

// Covers JSON and the manifest under application/ and SVG among images. PNG and other already
// packed images stay uncompressed.
bool isText(std::string_view type) {
    return type.starts_with("text/") || type.starts_with("application/") ||
           type.starts_with("image/svg");
}

bool worthCompressing(const Resource& resource) {
    return resource.body.size() >= kCompressFrom && isText(resource.type);
}

// The compressed form a client that accepts gzip gets: the body itself when that is not smaller.
ResourcePtr packedOf(const ResourcePtr& plain) {
    std::string packed = gzipped(plain->body);
    if (packed.empty() || packed.size() >= plain->body.size()) return plain;
    // The packed resource keeps the type, tag and api flag with an empty body. Its bytes live in
    // gzipped.
    auto resource = std::make_shared<Resource>(plain->type, std::string(), plain->api);
    resource->etag = plain->etag;
    resource->gzipped = std::move(packed);
    resource->compressible = true;
    return resource;
}

// Unlike eventStreamText, this writes no id line.
std::string momentEvent(const Moment& moment) {
    return "event: moment\ndata: " + momentJson(moment) + "\n\n";
}

const MomentLogPtr& noMoments() {
    // One shared empty log, so every content's moments is non-null without each making its own.
    static const MomentLogPtr none = std::make_shared<const MomentLog>();
    return none;
}

const PlayerStatFiles& noStatFiles() {
    static const PlayerStatFiles none;
    return none;
}

// One to kLongestUni letters or digits: "7" and "12A" pass, while "" and "12345" fail.
bool isUni(std::string_view text) {
    return !text.empty() && text.size() <= kLongestUni &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The small event the page follows (the band, the pages' tags, the new plays and moments), for
// the page's event stream and for the push alike.
StreamEvent viewEvent(const Content& content, const Resource& view) {
    return StreamEvent{content.sequence, "view", view.body, true};
}

std::shared_ptr<Content> newContent(const SnapshotPtr& snapshot, const WebColors& colors,
                                    PlayerStatFilesPtr statFiles, MomentLogPtr moments,
                                    ContentPtr assets) {
    auto content = std::make_shared<Content>();
    // A missing log becomes the shared empty one, which keeps moments from ever being null.
    content->moments = moments ? std::move(moments) : noMoments();
    content->snapshot = snapshot;
    content->statFiles = std::move(statFiles);
    // One game's own colours, so that each of a wall's games shows its teams'.
    content->colors = gameColors(colors, snapshot.get());
    // The cards come from the assets content, so every content sharing it draws with the server's
    // renderer.
    if (assets) content->cards = assets->cards;
    content->assets = std::move(assets);
    content->sequence = snapshot ? snapshot->sequence : 0;
    // Appended, not added up: g++ 12 warns wrongly of an overlap for a literal + string.
    content->etag.append(1, '"').append(std::to_string(content->sequence)).append(1, '"');
    return content;
}

}  // namespace

MomentLogPtr appendMoments(const MomentLogPtr& log, const GameSnapshot* previous,
                           const GameSnapshot& snapshot) {
    // A new log starts when there is no log, no previous snapshot or a different game. Otherwise,
    // with no new moments, the same pointer is returned and shared.
    const bool sameRun = log && previous && sameGame(previous->model, snapshot.model);
    if (sameRun && snapshot.moments.empty()) return log;
    auto next = sameRun ? std::make_shared<MomentLog>(*log) : std::make_shared<MomentLog>();
    for (const Moment& moment : snapshot.moments) {
        next->moments.push_back(moment);
        next->events.push_back(momentEvent(moment));
    }
    // Moments and events are popped together, so both deques stay the same length and
    // index-aligned.
    while (next->moments.size() > kMomentsKept) {
        next->moments.pop_front();
        next->events.pop_front();
    }
    return next;
}

std::optional<std::chrono::seconds> requestedDelay(std::string_view query) {
    // Unlike queryValue, the first "delay=" pair decides. "delay=30" gives 30 s if that is within
    // kMaxDelay, while "delay=", "delay=0030" and "delay=3s" give nullopt.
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

bool isFeedRoute(std::string_view path) {
    // Looked up as a game's route, never a wall's.
    const Route* route = findRoute(path, false);
    return route && route->kind != RouteKind::kAsset;
}

bool Content::hasRoute(std::string_view path) const {
    const Route* route = findRoute(path, wall);
    return route && holds(*this, *route);
}

const Content& Content::ownerOf(std::string_view path) const {
    const Route* route = assets ? findRoute(path, wall) : nullptr;
    // On a wall every asset is shared. In a game only assets that do not name the game are shared,
    // while the others carry its names.
    const bool shared =
        route && route->kind == RouteKind::kAsset && (wall || !namesTheGame(*route));
    return shared ? *assets : *this;
}

std::shared_ptr<Content::Entry> Content::entryOf(std::string_view route) const {
    // Creates an empty entry on first use. Entries are never removed, so the returned pointer
    // stays valid.
    std::lock_guard lock(mutex_);
    auto found = documents_.find(route);
    if (found == documents_.end())
        found = documents_.emplace(std::string(route), std::make_shared<Entry>()).first;
    return found->second;
}

ResourcePtr Content::ready(std::string_view route, bool gzip) const {
    const Content& owner = ownerOf(route);
    if (&owner != this) return owner.ready(route, gzip);
    std::lock_guard lock(mutex_);
    const auto found = documents_.find(route);
    if (found == documents_.end() || !found->second->plain) return nullptr;
    const Entry& entry = *found->second;
    // With gzip, a compressible document is ready only once packed is set. Until then this returns
    // null.
    return gzip && entry.plain->compressible ? entry.packed : entry.plain;
}

Content::Rendered Content::document(std::string_view route, bool gzip) const {
    const Content& owner = ownerOf(route);
    if (&owner != this) return owner.document(route, gzip);
    const bool isView = route == kViewRoute || route.starts_with(kPageRoutePrefix);
    // The view and the pages are made in one pass because the view holds every page's tag. After
    // renderView, the recursive call finds the route ready and does not loop.
    if (isView && snapshot && !ready(route, false)) {
        renderView();
        if (ready(route, false)) {
            Rendered result = document(route, gzip);
            result.rendered = true;
            return result;
        }
    }
    const std::shared_ptr<Entry> entry = entryOf(route);
    // Two threads asking for the same route wait here. The second then finds plain set and does
    // not render again.
    std::lock_guard rendering(entry->rendering);
    Rendered result;
    std::unique_lock lock(mutex_);
    if (!entry->plain) {
        // mutex_ is released while rendering so other routes and ready() are not held up by a long
        // render.
        lock.unlock();
        Resource resource = renderDocument(*this, route);
        resource.compressible = worthCompressing(resource);
        lock.lock();
        entry->plain = std::make_shared<const Resource>(std::move(resource));
        result.rendered = true;
    }
    ResourcePtr plain = entry->plain;
    if (!gzip || !plain->compressible) {
        result.resource = std::move(plain);
        return result;
    }
    // The packed form is made only when compressible and only once, under the same rendering lock.
    // It may be the plain resource itself when gzip does not shrink it.
    if (!entry->packed) {
        lock.unlock();
        ResourcePtr packed = packedOf(plain);
        lock.lock();
        entry->packed = std::move(packed);
        result.compressed = true;
    }
    result.resource = entry->packed;
    return result;
}

void Content::renderView() const {
    const std::shared_ptr<Entry> view = entryOf(kViewRoute);
    std::lock_guard rendering(view->rendering);
    // Another thread may have rendered the view while this one waited for its rendering lock.
    if (ready(kViewRoute, false)) return;
    const std::vector<FanPage> pages = fanPages(*snapshot);
    for (const FanPage& page : pages) {
        Resource resource{std::string(kJson), page.json, true};
        resource.etag = fanPageTag(page.json);
        resource.compressible = worthCompressing(resource);
        const std::shared_ptr<Entry> entry =
            entryOf(std::string(kPageRoutePrefix) + page.id + ".json");
        std::lock_guard lock(mutex_);
        // A page already rendered keeps its bytes and the tag fanPageTag gave it.
        if (!entry->plain) entry->plain = std::make_shared<const Resource>(std::move(resource));
    }
    Resource resource{std::string(kJson), fanViewJson(*snapshot, colors, pages), true};
    resource.compressible = worthCompressing(resource);
    std::lock_guard lock(mutex_);
    view->plain = std::make_shared<const Resource>(std::move(resource));
}

ContentPtr renderContent(const SnapshotPtr& snapshot, const WebColors& colors,
                         PlayerStatFilesPtr statFiles, MomentLogPtr moments, ContentPtr assets) {
    auto content =
        newContent(snapshot, colors, std::move(statFiles), std::move(moments), std::move(assets));
    // The view is rendered at once because every client's stream needs viewEvent straight away.
    if (snapshot)
        content->viewEvent =
            eventStreamText(viewEvent(*content, *content->document(kViewRoute).resource));
    return content;
}

ContentPtr deferredContent(const SnapshotPtr& snapshot, const WebColors& colors,
                           PlayerStatFilesPtr statFiles, MomentLogPtr moments, ContentPtr assets,
                           bool older) {
    auto content =
        newContent(snapshot, colors, std::move(statFiles), std::move(moments), std::move(assets));
    // Nothing is rendered here, so viewEvent stays empty.
    content->older = older;
    return content;
}

ContentPtr renderAssets(CardRendererPtr cards) {
    // Has no snapshot, so its tag is "0" in double quotes and it holds only files that do not name
    // a game.
    auto content = newContent(nullptr, WebColors{}, nullptr, nullptr, nullptr);
    content->cards = std::move(cards);
    return content;
}

ContentPtr renderWallPage() {
    auto content = std::make_shared<Content>();
    content->moments = noMoments();
    content->wall = true;
    return content;
}

ContentPtr wallContent(const ContentPtr& page, std::uint64_t sequence,
                       std::vector<std::string> entries) {
    auto content = std::make_shared<Content>();
    content->moments = noMoments();
    content->wall = true;
    content->assets = page;
    content->sequence = sequence;
    // Sequence 7 gives "w7" in double quotes, so a wall's tag never equals a game's.
    content->etag.assign(1, '"').append("w").append(std::to_string(sequence)).append(1, '"');
    content->wallEntries = std::make_shared<const std::vector<std::string>>(std::move(entries));
    return content;
}

std::string eventStreamText(const StreamEvent& event) {
    // Example: id 5, name "view" gives "id: 5\nevent: view\ndata: ...\n\n". The blank line ends
    // the message.
    return "id: " + std::to_string(event.id) + "\nevent: " + event.name + "\ndata: " + event.data +
           "\n\n";
}

std::vector<StreamEvent> streamEvents(const Content& content) {
    if (!content.snapshot) return {};
    // Renders the view here if no one has yet.
    return {viewEvent(content, *content.document(kViewRoute).resource)};
}

std::vector<StreamEvent> momentEvents(const Content& content, std::uint64_t after) {
    std::vector<StreamEvent> events;
    for (const Moment& moment : content.moments->moments)
        if (moment.seq > after && moment.seq <= content.sequence)
            events.push_back(StreamEvent{moment.seq, "moment", momentJson(moment), false});
    return events;
}

std::optional<PlayerReply> playerReply(const Content& content, std::string_view query) {
    const std::string_view team = queryValue(query, "team");
    const std::string_view uni = queryValue(query, "uni");
    // Both a team and a uniform are required here. A missing one gives nullopt rather than a
    // default.
    if (!content.snapshot || (team != "V" && team != "H") || !isUni(uni)) return std::nullopt;
    PlayerReply reply;
    reply.body =
        playerJson(*content.snapshot, content.statFiles ? *content.statFiles : noStatFiles(),
                   team == "H" ? kHome : kVisitor, uni, reply.found);
    return reply;
}

}  // namespace kelvo::web
