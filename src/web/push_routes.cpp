// The goal alerts' routes of a session: the server reads their body and hands them to the alerts'
// handler on a worker, whose JSON answer it sends back.
#include <algorithm>

#include "web/http_session.h"
#include "web/hub.h"

namespace kelvo::web {

namespace {

// mayBePushTarget matches these routes by suffix and isPushRoute matches them exactly.
constexpr std::string_view kKeyRoute = "/api/push/key";
constexpr std::string_view kSubscriptionsRoute = "/api/push/subscriptions";
// A longer Referer is not used; the game's path is used instead.
constexpr std::size_t kMaxPageBytes = 1024;

// Drops the query: "/api/push/key?a=1" gives "/api/push/key".
std::string_view pathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// The page the subscription was made on, which a tapped alert opens: the Referer when it is a
// plain web address, else the game's path on this server.
std::string pageOf(const http::request<http::empty_body>& request, std::string_view game) {
    std::string_view referer = request[http::field::referer];
    // The query and fragment are cut before the checks, so they never reach the stored page.
    referer = referer.substr(0, referer.find_first_of("?#"));
    const bool web = referer.starts_with("https://") || referer.starts_with("http://");
    // A Referer with spaces, control or non-ASCII bytes falls back, and so does an empty one,
    // which is not a web address. The fallback is "/" with no game and "/g/<game>/" with one.
    const bool plain = std::all_of(referer.begin(), referer.end(),
                                   [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    if (web && plain && referer.size() <= kMaxPageBytes) return std::string(referer);
    return game.empty() ? "/" : "/g/" + std::string(game) + "/";
}

}  // namespace

bool isPushRoute(std::string_view route) {
    return route == kKeyRoute || route == kSubscriptionsRoute;
}

// Runs on the raw target before the body is read, so the suffix match also accepts a route below a
// game's path, such as "/g/<id>/api/push/key".
bool mayBePushTarget(std::string_view target) {
    const std::string_view path = pathOf(target);
    return path.ends_with(kKeyRoute) || path.ends_with(kSubscriptionsRoute);
}

void HttpSession::readBody() {
    // A body on any other target gets 413 without being read, and the connection is not kept.
    if (!mayBePushTarget(parser_->get().target())) {
        answerStatus(http::status::payload_too_large, false);
        return;
    }
    // The body parser takes over the header parser, keeping the head it already parsed.
    bodyParser_.emplace(std::move(*parser_));
    bodyParser_->body_limit(kMaxPushBodyBytes);
    http::async_read(stream_, buffer_, *bodyParser_,
                     beast::bind_front_handler(&HttpSession::onBody, shared_from_this()));
}

void HttpSession::onBody(beast::error_code ec, std::size_t) {
    // A body over 4 KiB gets a JSON 413 and the connection closes after it.
    if (ec == http::error::body_limit) {
        answerJson(413, R"({"error":"the body is too large"})", false);
        return;
    }
    if (ec) {
        close();
        return;
    }
    // The body goes to body_ for answerPush, and the head becomes an empty-body request, so
    // answer() routes it like any other.
    body_ = std::move(bodyParser_->get().body());
    const http::request<http::empty_body> request(std::move(bodyParser_->get().base()));
    bodyParser_.reset();
    answer(request);
}

void HttpSession::answerPush(const http::request<http::empty_body>& request, std::string_view game,
                             std::string_view route) {
    const bool keepAlive = request.keep_alive();
    const WebServer::PushHandler& handler = hub_.pushHandler();
    // With no handler set, every push route answers 404.
    if (!handler) {
        answerJson(404, R"({"error":"goal alerts are off on this server"})", keepAlive);
        return;
    }
    // body_ is moved out, so a later request on this connection does not carry it. The client
    // counts by its address block, as addressPrefix gives it.
    WebServer::PushCall call{std::string(request.method_string()),
                             std::string(route),
                             std::string(game),
                             std::move(body_),
                             addressPrefix(count_.address()).to_string(),
                             pageOf(request, game)};
    // The handler runs on a worker with its own copy of the call. The answer comes back on the I/O
    // thread, and shared_from_this keeps the session alive until then.
    hub_.pool().run([handler, call = std::move(call)] { return handler(call); },
                    [self = shared_from_this(), keepAlive](WebServer::PushAnswer answer) {
                        self->answerJson(answer.status, answer.json, keepAlive);
                    });
}

void HttpSession::answerJson(unsigned status, const std::string& json, bool keepAlive) {
    // 11 is Beast's number for HTTP/1.1.
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::server, "Kelvo");
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    // A 429 tells the client to retry after 10 seconds, and a 405 lists the methods the push
    // routes take.
    if (status == static_cast<unsigned>(http::status::too_many_requests))
        response.set(http::field::retry_after, "10");
    if (status == static_cast<unsigned>(http::status::method_not_allowed))
        response.set(http::field::allow, "GET, POST, DELETE");
    response.body() = json + "\n";
    response.keep_alive(keepAlive);
    response.prepare_payload();
    send(std::move(response));
}

}  // namespace kelvo::web
