/*
 * Serves one HTTP connection with Boost.Beast, request after request: it reads a header within the
 * server's limits, routes it to the single game or, when a wall is served, to the wall or to the
 * game under "/g/<id>/", and answers with a document, a score card, a player reply, a redirect or
 * a status text, or hands the socket over to an EventStream. The loop runs doRead, onRead, the
 * answer methods, send and onWrite, which calls doRead again. The response, the content and the
 * document or player reply a body points into are kept as members until the write completes, and
 * onWrite releases them. The session registers with the hub so it can be closed from outside, and
 * counts as idle while waiting for a header.
 */
#include "web/http_session.h"

#include <algorithm>

#include "web/event_stream.h"
#include "web/game_ids.h"
#include "web/server_limits.h"

namespace kelvo::web {

namespace {

constexpr std::string_view kServerName = "Kelvo";
// Clients and caches may keep an answer one second before asking again.
constexpr std::string_view kMaxAge = "max-age=1";

std::string_view routeOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// "gzip" among the codings, unless refused with a weight of zero ("gzip;q=0").
bool acceptsGzip(const http::request<http::empty_body>& request) {
    // Walks the comma-separated codings. Example: "deflate, gzip;q=0.5" finds "gzip;q=0.5", whose
    // weight holds a 5, so true; "gzip;q=0" and "gzip;q=0.000" give false. The first gzip or "*"
    // entry decides.
    std::string_view accepted = request[http::field::accept_encoding];
    while (!accepted.empty()) {
        std::string_view coding = accepted.substr(0, accepted.find(','));
        accepted.remove_prefix(std::min(accepted.size(), coding.size() + 1));
        const std::size_t start = coding.find_first_not_of(' ');
        // A blank entry, as from ", ,", is skipped.
        if (start == std::string_view::npos) continue;
        coding.remove_prefix(start);
        const std::string_view name = coding.substr(0, coding.find_first_of("; "));
        if (name != "gzip" && name != "*") continue;
        const std::size_t weight = coding.find("q=");
        if (weight == std::string_view::npos) return true;
        const std::string_view q = coding.substr(weight + 2);
        // Any character in the weight other than "0" and "." counts as a non-zero weight.
        return q.find_first_not_of("0.") != std::string_view::npos && !q.empty();
    }
    return false;
}

// "/api/events?view" (also "?view&delay=30"): the live page's small messages instead of the whole
// game.
bool wantsView(std::string_view target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) return false;
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const std::string_view part = query.substr(0, query.find('&'));
        // Only the bare word counts: "view=1" does not ask for the view.
        if (part == "view") return true;
        query.remove_prefix(std::min(query.size(), part.size() + 1));
    }
    return false;
}

}  // namespace

HttpSession::HttpSession(tcp::socket&& socket, Hub& hub, net::ip::address address)
    : stream_(std::move(socket)), hub_(hub), count_(hub, address) {}

void HttpSession::run() {
    // The hub gets a weak reference and a closer that checks it is still alive, so a session
    // already gone is skipped. The first read runs on the stream's executor.
    std::weak_ptr<HttpSession> weak = shared_from_this();
    hub_.track(weak, [weak] {
        if (auto self = weak.lock()) self->close();
    });
    net::dispatch(stream_.get_executor(),
                  beast::bind_front_handler(&HttpSession::doRead, shared_from_this()));
}

void HttpSession::close() {
    beast::error_code ignored;
    // Errors on shutdown are ignored; the socket is closed either way.
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

void HttpSession::doRead() {
    // A fresh parser for each request, as one that has finished a message is not reused.
    parser_.emplace();
    body_.clear();
    parser_->header_limit(kMaxHeaderBytes);
    // Only the goal alerts' routes take a body; the header first tells whether it is for them.
    parser_->body_limit(kMaxPushBodyBytes);
    // The timeout covers the header read; the session is idle in the hub until onRead.
    stream_.expires_after(hub_.limits().requestTimeout);
    idleKey_ = hub_.enterIdle(weak_from_this());
    // Only the header is read first; whether a body remains shows in parser_->is_done().
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&HttpSession::onRead, shared_from_this()));
}

void HttpSession::leaveIdle() {
    if (idleKey_ != 0) hub_.leaveIdle(idleKey_);
    idleKey_ = 0;
}

void HttpSession::onRead(beast::error_code ec, std::size_t) {
    // Leaves the idle set whatever the outcome.
    leaveIdle();
    // A client that went away or timed out gets no answer; the connection just closes.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::operation_aborted || ec == net::error::connection_reset ||
        ec == net::error::eof) {
        close();
        return;
    }
    if (ec) {
        answerParseError(ec);
        return;
    }
    // The header is in but a body follows, only allowed up to kMaxPushBodyBytes.
    if (!parser_->is_done()) {
        readBody();
        return;
    }
    answer(parser_->get());
}

void HttpSession::answerParseError(beast::error_code ec) {
    if (ec == http::error::header_limit) {
        // The parser takes the request line first: without a target, the line itself was too long.
        const bool lineTooLong = parser_->get().target().empty();
        answerStatus(lineTooLong ? http::status::uri_too_long
                                 : http::status::request_header_fields_too_large,
                     false);
    } else if (ec == http::error::body_limit && mayBePushTarget(parser_->get().target())) {
        answerJson(413, R"({"error":"the body is too large"})", false);
    } else if (ec == http::error::body_limit) {
        answerStatus(http::status::payload_too_large, false);
    } else {
        answerStatus(http::status::bad_request, false);
    }
}

void HttpSession::answer(const http::request<http::empty_body>& request) {
    const bool keepAlive = request.keep_alive();
    if (request.target().size() > kMaxTargetBytes) {
        answerStatus(http::status::uri_too_long, false);
        return;
    }
    std::string_view route = routeOf(request.target());
    // Without a wall every route is the one game's, with an empty game id.
    GameChannel* channel = &hub_.single();
    std::string_view game;  // "" for the one game
    if (hub_.hasWall()) {
        if (!route.starts_with(kGamePathPrefix)) {
            answerWall(request, route);
            return;
        }
        // "/g/<id>/overlay" is the game's "/overlay".
        route.remove_prefix(kGamePathPrefix.size());
        const std::size_t slash = route.find('/');
        const std::string_view id = route.substr(0, slash);
        // An id that cannot be valid is not looked up; it is not found like an unknown one.
        channel = isGameId(id) ? hub_.game(id) : nullptr;
        if (!channel) {
            answerStatus(http::status::not_found, keepAlive, "Not found\n");
            return;
        }
        if (slash == std::string_view::npos) {
            // The game's page links to its files relative to the folder it stands in.
            answerRedirect(
                request,
                std::string(request.target()).insert(routeOf(request.target()).size(), "/"));
            return;
        }
        // The route keeps its leading slash: "/g/cup/overlay" becomes "/overlay".
        route.remove_prefix(slash);
        game = id;
    }
    // Push routes are answered before any delay is read.
    if (isPushRoute(route)) {
        answerPush(request, game, route);
        return;
    }
    const std::string_view target = request.target();
    const std::size_t mark = target.find('?');
    // An absent delay parameter is taken as none; only a bad one gives no value.
    const std::optional<std::chrono::seconds> delay =
        requestedDelay(mark == std::string_view::npos ? "" : target.substr(mark + 1));
    // Set before any status answer so that it carries the current content's ETag.
    answering_ = channel->content();
    // Feed and card routes are known even when the current content has no such route yet.
    const bool known = answering_->hasRoute(route) || isFeedRoute(route) || isCardRoute(route);
    if (!known) {
        answerStatus(http::status::not_found, keepAlive, "Not found\n");
    } else if (!delay) {
        answerStatus(http::status::bad_request, keepAlive, "delay is 0 to 600 seconds\n");
    } else {
        answerContent(request, *channel, route, *delay);
    }
}

void HttpSession::answerWall(const http::request<http::empty_body>& request,
                             std::string_view route) {
    const bool keepAlive = request.keep_alive();
    answering_ = hub_.wall().content();
    // "/api/events" is accepted even when the wall content has no such route.
    if (!answering_->hasRoute(route) && route != "/api/events") {
        answerStatus(http::status::not_found, keepAlive, "Not found\n");
    } else if (request.method() != http::verb::get && request.method() != http::verb::head) {
        answerStatus(http::status::method_not_allowed, keepAlive, "Only GET and HEAD\n");
    } else if (route == "/api/events" && request.method() == http::verb::head) {
        answerStreamHead(request);
    } else if (route == "/api/events") {
        // A null channel makes the stream follow the wall, with no delay.
        startEventStream(request, nullptr, std::chrono::seconds(0));
    } else {
        answerDocument(request, route);
    }
}

void HttpSession::answerRedirect(const http::request<http::empty_body>& request,
                                 const std::string& location) {
    // Always answered as HTTP/1.1.
    http::response<http::string_body> response{http::status::moved_permanently, 11};
    response.set(http::field::server, kServerName);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set(http::field::location, location);
    response.body() = "Moved to " + location + "\n";
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    send(std::move(response));
}

void HttpSession::answerContent(const http::request<http::empty_body>& request,
                                GameChannel& channel, std::string_view route,
                                std::chrono::seconds delay) {
    const bool keepAlive = request.keep_alive();
    // The content current delay ago replaces the one set in answer; with a zero delay it is the
    // current one.
    answering_ = channel.contentAt(delay);
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        answerStatus(http::status::method_not_allowed, keepAlive, "Only GET and HEAD\n");
    } else if (route == "/api/events" && request.method() == http::verb::head) {
        answerStreamHead(request);
    } else if (route == kPlayerRoute && answering_->snapshot) {
        answerPlayer(request);
    } else if (isCardRoute(route) && answering_->snapshot) {
        answerCard(request, route);
    } else if (route == "/api/events") {
        // Before the first game the stream stays open and brings the game when it comes.
        startEventStream(request, &channel, delay);
    } else if (!answering_->hasRoute(route)) {
        // Sent with Retry-After 1, set by answerStatus.
        answerStatus(http::status::service_unavailable, keepAlive, "No game loaded yet\n");
    } else {
        answerDocument(request, route);
    }
}

void HttpSession::answerDocument(const http::request<http::empty_body>& request,
                                 std::string_view route) {
    // The document arrives through a callback; it is kept in document_ so the body bytes live
    // until the write completes, and the request is read again from parser_, which stays until the
    // next doRead.
    hub_.pool().document(answering_, route, acceptsGzip(request),
                         [self = shared_from_this()](ResourcePtr document) {
                             self->document_ = std::move(document);
                             self->answerResource(self->parser_->get(), *self->document_);
                         });
}

// The score cards: each kept under its one key while the snapshot is current.
void HttpSession::answerCard(const http::request<http::empty_body>& request,
                             std::string_view route) {
    const std::string_view target = request.target();
    const std::size_t mark = target.find('?');
    // The key names the card and its size; a query that gives none is answered with the usage
    // text.
    const std::optional<std::string> key =
        cardKey(route, mark == std::string_view::npos ? "" : target.substr(mark + 1));
    if (!key) {
        answerStatus(http::status::bad_request, request.keep_alive(), cardUsage());
        return;
    }
    hub_.pool().document(
        answering_, *key, false, [self = shared_from_this()](ResourcePtr document) {
            self->document_ = std::move(document);
            // A document with no type means the snapshot has no such card.
            if (self->document_->type.empty()) {
                self->answerStatus(http::status::not_found, self->parser_->get().keep_alive(),
                                   "No such card for this game\n");
                return;
            }
            self->answerResource(self->parser_->get(), *self->document_);
        });
}

void HttpSession::answerResource(const http::request<http::empty_body>& request,
                                 const Resource& resource) {
    // A resource's own tag wins, else the content's. If-None-Match is compared as a whole, so a
    // list of tags never matches.
    const std::string& etag = resource.etag.empty() ? answering_->etag : resource.etag;
    const bool fresh = request[http::field::if_none_match] == etag;
    // Gzip only when a compressed copy exists and the client takes it.
    const bool gzip = !resource.gzipped.empty() && acceptsGzip(request);
    const std::string& body = gzip ? resource.gzipped : resource.body;
    const auto setHeaders = [&](auto& response) {
        response.set(http::field::server, kServerName);
        response.set(http::field::etag, etag);
        response.set(http::field::cache_control, kMaxAge);
        if (resource.api) response.set(http::field::access_control_allow_origin, "*");
        // Vary is set whenever the answer could differ by encoding, so caches keep each encoding
        // apart.
        if (!resource.gzipped.empty() || resource.compressible)
            response.set(http::field::vary, "Accept-Encoding");
        if (gzip) response.set(http::field::content_encoding, "gzip");
        response.keep_alive(request.keep_alive());
    };
    // A 304 carries the same headers and no body.
    if (fresh) {
        http::response<http::empty_body> response{http::status::not_modified, request.version()};
        setHeaders(response);
        send(std::move(response));
        return;
    }
    if (request.method() == http::verb::head) {
        http::response<http::empty_body> response{http::status::ok, request.version()};
        setHeaders(response);
        response.set(http::field::content_type, resource.type);
        // HEAD sends the length GET would send, without the body.
        response.content_length(body.size());
        send(std::move(response));
        return;
    }
    // The body only points into the resource's strings, which live in answering_, document_ or
    // player_ until onWrite.
    http::response<http::span_body<const char>> response{http::status::ok, request.version()};
    setHeaders(response);
    response.set(http::field::content_type, resource.type);
    response.body() = {body.data(), body.size()};
    response.prepare_payload();
    send(std::move(response));
}

void HttpSession::answerStatus(http::status status, bool keepAlive, std::string_view text,
                               std::string_view type) {
    // Always HTTP/1.1, whatever version the request used.
    http::response<http::string_body> response{status, 11};
    response.set(http::field::server, kServerName);
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, kMaxAge);
    if (answering_) response.set(http::field::etag, answering_->etag);
    if (status == http::status::method_not_allowed) response.set(http::field::allow, "GET, HEAD");
    if (status == http::status::service_unavailable) response.set(http::field::retry_after, "1");
    // No text gives the status's reason phrase, such as "Not Found" and a newline.
    response.body() =
        text.empty() ? std::string(http::obsolete_reason(status)) + "\n" : std::string(text);
    response.keep_alive(keepAlive);
    response.prepare_payload();
    send(std::move(response));
}

void HttpSession::answerPlayer(const http::request<http::empty_body>& request) {
    const std::string_view target = request.target();
    const std::size_t mark = target.find('?');
    // The query is copied and the content held by pointer, as the reply is made later.
    std::string query(mark == std::string_view::npos ? "" : target.substr(mark + 1));
    hub_.pool().run(
        [content = answering_, query = std::move(query)] { return playerReply(*content, query); },
        [self = shared_from_this()](std::optional<PlayerReply> reply) {
            self->answerPlayer(self->parser_->get(), reply);
        });
}

void HttpSession::answerPlayer(const http::request<http::empty_body>& request,
                               const std::optional<PlayerReply>& reply) {
    if (!reply) {
        answerStatus(http::status::bad_request, request.keep_alive(),
                     "Ask for a player as team=V or team=H and uni=the uniform\n");
        return;
    }
    // Kept as a member, as the span body points into it until the write completes.
    player_ = Resource{"application/json; charset=utf-8", reply->body, true};
    if (reply->found) {
        answerResource(request, player_);
    } else {
        // A player not found is answered 404 with the reply's JSON body and type.
        answerStatus(http::status::not_found, request.keep_alive(), player_.body, player_.type);
    }
}

// A HEAD asks what the stream would be and must not stay open as one.
void HttpSession::answerStreamHead(const http::request<http::empty_body>& request) {
    http::response<http::empty_body> response{http::status::ok, request.version()};
    response.set(http::field::server, kServerName);
    response.set(http::field::content_type, "text/event-stream");
    response.set(http::field::cache_control, "no-cache");
    response.keep_alive(request.keep_alive());
    send(std::move(response));
}

void HttpSession::startEventStream(const http::request<http::empty_body>& request,
                                   GameChannel* channel, std::chrono::seconds delay) {
    // The per-address limit is checked first; then, when all stream slots are taken, the hub is
    // asked to free one, and the answer is 503 when it cannot. Both refusals close the connection.
    if (!hub_.mayStream(count_.address())) {
        answerStatus(http::status::service_unavailable, false,
                     "Too many event streams from one address\n");
        return;
    }
    if (hub_.streamsFull() && !hub_.closeStreamOfTheLargest(count_.address())) {
        answerStatus(http::status::service_unavailable, false, "Too many event streams\n");
        return;
    }
    // Copied, as the request belongs to the parser this session keeps.
    std::string lastEventId(request["Last-Event-ID"]);
    // The stream never times out; the socket moves into the EventStream, so this session reads no
    // more, and its last reference goes once its pending handlers are done.
    stream_.expires_never();
    // No channel gives the wall's stream; "?view" the small view messages; else the whole game.
    const EventKind kind = !channel                      ? EventKind::kWall
                           : wantsView(request.target()) ? EventKind::kView
                                                         : EventKind::kGame;
    auto stream = std::make_shared<EventStream>(std::move(stream_), hub_, channel, count_.address(),
                                                std::move(lastEventId), kind, delay);
    stream->run();
}

template <class Body>
void HttpSession::send(http::response<Body>&& response) {
    // Held by a shared pointer and in response_, so it outlives this call until the write
    // completes; need_eof is read when the handler is bound.
    auto held = std::make_shared<http::response<Body>>(std::move(response));
    response_ = held;
    // Write timeout for each answer.
    stream_.expires_after(hub_.limits().writeTimeout);
    http::async_write(
        stream_, *held,
        beast::bind_front_handler(&HttpSession::onWrite, shared_from_this(), held->need_eof()));
}

// The alerts' answers (push_routes.cpp) are sent with it too.
template void HttpSession::send(http::response<http::string_body>&& response);

void HttpSession::onWrite(bool close, beast::error_code ec, std::size_t) {
    // Drops everything the answer's body pointed into, now that the write is over.
    response_.reset();
    answering_.reset();
    document_.reset();
    // An error, or an answer that needs the connection closed, ends it; otherwise the next request
    // is read.
    if (ec || close) {
        this->close();
        return;
    }
    doRead();
}

}  // namespace kelvo::web
