#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/feeds.h"
#include "web/listen_address.h"
#include "web/push_queue.h"
#include "web/server_limits.h"

namespace kelvo {

// kelvo-serve's command line.
struct ServeOptions {
    static constexpr int kDefaultPort = 8080;
    static constexpr const char* kUsage =
        "usage: kelvo-serve [--listen [ADDRESS:]PORT] [--publish DIR] [--publish-over] "
        "[--publish-delay SECONDS] [--push URL] [--fetch-dir DIR] [--streams-per-address N] "
        "[--connections-per-address N] "
        "[--season-v FILE] [--season-h FILE] [--career-v FILE] [--career-h FILE] "
        "[--colors V=#rrggbb,H=#rrggbb] [--cards DIR] [--logos DIR] [--games DIR] [--max-games N] "
        "GAME...";
    // About 0.3 MB a game (0.55 MB published): a thousand games fit a small server.
    static constexpr std::size_t kDefaultMaxGames = 1000;

    web::ListenAddress listen{"127.0.0.1", kDefaultPort};
    std::string publishFolder;  // empty: nothing is published
    bool publishOver = false;   // the publish folder may hold files of someone else's
    std::string fetchFolder;    // where a fetched game goes; empty: the user's cache folder
    web::ServerLimits limits;
    int publishDelay = 0;                   // seconds the published files run behind the game
    std::optional<web::PushUrl> push;       // where the live events are pushed, if anywhere
    std::array<std::string, 2> seasonFile;  // visitor, home
    std::array<std::string, 2> careerFile;
    WebColors colors;         // the teams' colours of --colors; the viewer's defaults otherwise
    std::string cardsFolder;  // --cards: each moment's score card written there
    std::string logoFolder;   // --logos: the teams' logos on the score cards, by team code
    std::string game;         // the first of games
    // Each a path, an "http" address or "@" and a lookup file, in the order given.
    std::vector<std::string> games;
    std::string gamesFolder;  // --games: every game file in it, as files come and go
    std::size_t maxGames = kDefaultMaxGames;  // games followed at once, those named counted too
    enum class Status { kValid, kHelp, kInvalid };
    Status status = Status::kValid;
    std::string error;  // kInvalid: one line; the program then ends with status 2

    // True for --help too, which is no mistake.
    explicit operator bool() const { return status != Status::kInvalid; }
    std::string description() const {
        return status == Status::kInvalid ? error : status == Status::kHelp ? "help" : "valid";
    }
    // Several games, or a folder of them: the server shows a wall of games.
    bool followsSeveralGames() const { return games.size() > 1 || !gamesFolder.empty(); }
};

ServeOptions parseServeOptions(const std::vector<std::string_view>& args);

}  // namespace kelvo
