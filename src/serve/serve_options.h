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
        "[--colors V=#rrggbb,H=#rrggbb] [--team-colors FILE] [--cards DIR] [--logos DIR] "
        "[--games DIR] [--max-games N] "
        "[--vapid-subject mailto:ADDRESS] [--state-dir DIR] [--alerts-per-game N] [--alerts-max N] "
        "[--alerts-per-minute N] [--push-connections N] GAME...";
    // What --help adds below the usage.
    static constexpr const char* kHelp =
        "Goal alerts (Web Push) to fans' phones, also with the page closed:\n"
        "  --vapid-subject mailto:ADDRESS  turns them on; push services may write to ADDRESS\n"
        "  --state-dir DIR           keeps the subscriptions and the VAPID key (default: the\n"
        "                            user's data folder, kelvo-serve)\n"
        "  --alerts-per-game N       subscriptions kept for one game at most (default 50000)\n"
        "  --alerts-max N            subscriptions kept in all at most (default 200000)\n"
        "  --alerts-per-minute N     subscription requests one address may make a minute\n"
        "                            (default 10; behind nginx, which limits each fan, more)\n"
        "  --push-connections N      connections to each push service at most (default 8)\n"
        "For tests only:\n"
        "  --push-allow-loopback     accepts push endpoints on 127.0.0.1 (a test's stand-in)\n"
        "  --push-ca-file FILE       trusts the certificate authority in FILE too";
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
    // The teams' colours of --colors, and of --team-colors by team code; the viewer's defaults
    // otherwise.
    WebColors colors;
    std::string cardsFolder;  // --cards: each moment's score card written there
    std::string logoFolder;   // --logos: the teams' logos on the score cards, by team code
    std::string game;         // the first of games
    // Each a path, an "http" address or "@" and a lookup file, in the order given.
    std::vector<std::string> games;
    std::string gamesFolder;  // --games: every game file in it, as files come and go
    std::size_t maxGames = kDefaultMaxGames;  // games followed at once, those named counted too
    // Goal alerts, on with a VAPID subject only.
    std::string vapidSubject;  // "mailto:..." or "https://..."
    std::string stateFolder;   // empty: the user's data folder
    static constexpr std::size_t kDefaultAlertsPerGame = 50000;
    static constexpr std::size_t kDefaultAlertsMax = 200000;
    static constexpr std::size_t kDefaultPushConnections = 8;
    std::size_t alertsPerGame = kDefaultAlertsPerGame;
    std::size_t alertsMax = kDefaultAlertsMax;
    std::size_t pushConnections = kDefaultPushConnections;
    static constexpr std::size_t kDefaultAlertsPerMinute = 10;
    std::size_t alertsPerMinute = kDefaultAlertsPerMinute;
    bool pushAllowLoopback = false;  // for tests only
    std::string pushCaFile;          // for tests only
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
