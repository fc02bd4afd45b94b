#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/asio_names.h"
#include "web/connection_count.h"
#include "web/content.h"
#include "web/game_channel.h"
#include "web/hub.h"

namespace kelvo::web {

// One connection answering requests, after Beast's asynchronous HTTP server example.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, Hub& hub, net::ip::address address);
    void run();
    void close();

private:
    void doRead();
    void onRead(beast::error_code ec, std::size_t bytes);
    void answerParseError(beast::error_code ec);
    void answer(const http::request<http::empty_body>& request);
    void answerResource(const http::request<http::empty_body>& request, const Resource& resource);
    // The document of answering_, once a worker rendered it.
    void answerDocument(const http::request<http::empty_body>& request, std::string_view route);
    void answerContent(const http::request<http::empty_body>& request, GameChannel& channel,
                       std::string_view route, std::chrono::seconds delay);
    void answerWall(const http::request<http::empty_body>& request, std::string_view route);
    void answerRedirect(const http::request<http::empty_body>& request,
                        const std::string& location);
    void answerStatus(http::status status, bool keepAlive, std::string_view text = {},
                      std::string_view type = "text/plain; charset=utf-8");
    void answerStreamHead(const http::request<http::empty_body>& request);
    void answerPlayer(const http::request<http::empty_body>& request);
    void answerCard(const http::request<http::empty_body>& request, std::string_view route);
    void answerPlayer(const http::request<http::empty_body>& request,
                      const std::optional<PlayerReply>& reply);
    void startEventStream(const http::request<http::empty_body>& request, GameChannel* channel,
                          std::chrono::seconds delay);
    template <class Body>
    void send(http::response<Body>&& response);
    void onWrite(bool close, beast::error_code ec, std::size_t bytes);
    void leaveIdle();

    // The goal alerts' routes, the only ones with a body (push_routes.cpp).
    void readBody();
    void onBody(beast::error_code ec, std::size_t bytes);
    void answerPush(const http::request<http::empty_body>& request, std::string_view game,
                    std::string_view route);
    void answerJson(unsigned status, const std::string& json, bool keepAlive);

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::optional<http::request_parser<http::string_body>> bodyParser_;  // an alerts' route's
    std::string body_;  // the request's body, read by bodyParser_
    std::shared_ptr<void> response_;
    ContentPtr answering_;  // keeps the bodies being written alive
    ResourcePtr document_;  // the document being written
    Resource player_;       // the player document being written
    Hub& hub_;
    ConnectionCount count_;
    std::uint64_t idleKey_ = 0;  // 0: not waiting for a request
};

}  // namespace kelvo::web
