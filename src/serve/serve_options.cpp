/*
 * Turns kelvo-serve's argument list into a ServeOptions and stops at the first mistake, leaving a
 * one-line error. readArguments walks the arguments in order. The two flags set booleans, and each
 * option that takesValue accepts consumes the next argument through takeOption. takeOption sends
 * counts, colours, addresses and plain paths to their fields, and any other non-empty argument is
 * a game. Once the walk finishes cleanly, manyGamesProblem checks how the options combine, and
 * parseServeOptions marks the result invalid whenever an error was recorded.
 */
#include "serve/serve_options.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "feeds/team_colors.h"
#include "game/game_model.h"
#include "web/content.h"

namespace kelvo {

namespace {

// The options that take a value, and where the value goes.
std::string* valueSlot(std::string_view option, ServeOptions& options) {
    // The pointer aims into the caller's options, so the caller writes through it; a null return
    // means the option is not a plain-string one, which takesValue relies on.
    if (option == "--publish") return &options.publishFolder;
    if (option == "--fetch-dir") return &options.fetchFolder;
    if (option == "--games") return &options.gamesFolder;
    if (option == "--state-dir") return &options.stateFolder;
    if (option == "--push-ca-file") return &options.pushCaFile;
    if (option == "--cards") return &options.cardsFolder;
    if (option == "--logos") return &options.logoFolder;
    // The visitor's file goes in one slot and the home team's in the other, indexed by kVisitor
    // and kHome.
    if (option == "--season-v") return &options.seasonFile[kVisitor];
    if (option == "--season-h") return &options.seasonFile[kHome];
    if (option == "--career-v") return &options.careerFile[kVisitor];
    if (option == "--career-h") return &options.careerFile[kHome];
    return nullptr;
}

// Exactly a '#' and six hex digits of either case: "#A1b2C3" passes, while "#abc" and "A1b2C3"
// fail.
bool isColor(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdefABCDEF";
    return text.size() == 7 && text[0] == '#' &&
           text.substr(1).find_first_not_of(kHex) == std::string_view::npos;
}

// "V=#rrggbb,H=#rrggbb", either team alone or both in any order.
bool takeColors(std::string_view value, WebColors& colors) {
    // Example: "V=#112233,H=#445566" yields "V=#112233", drops ten characters, then yields the
    // rest whole; remove_prefix is clamped to the size, so the last item empties the text and ends
    // the loop.
    while (!value.empty()) {
        const std::string_view item = value.substr(0, value.find(','));
        value.remove_prefix(std::min(value.size(), item.size() + 1));
        // Rejects an empty item (as from ",,"), a missing '=' such as "V#112233" and a bad colour;
        // a team named twice keeps its last colour.
        if (item.size() < 2 || item[1] != '=' || !isColor(item.substr(2))) return false;
        if (item[0] == 'V') {
            colors.visitor = std::string(item.substr(2));
        } else if (item[0] == 'H') {
            colors.home = std::string(item.substr(2));
        } else {
            return false;
        }
    }
    return true;
}

// The teams' colours of a colours file, every bad line named in the one line of the error.
bool takeTeamColors(const std::string& path, ServeOptions& options) {
    // The whole file is read in binary, and its text is handed to parseTeamColors in one piece.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the input stream failed, so the check is on `in` and not
    // on the text.
    if (!in) {
        options.error = "cannot read the team colours file " + path;
        return false;
    }
    TeamColorsFile file = parseTeamColors(text.str());
    // The parsed teams replace the current ones only when the file had no problem at all.
    if (file.problems.empty()) {
        options.colors.teams = std::move(file.teams);
        return true;
    }
    // Problems "a" and "b" give "team colours file F: a; b", which keeps the error on one line.
    options.error = "team colours file " + path + ": ";
    for (std::size_t i = 0; i < file.problems.size(); ++i)
        options.error += (i ? "; " : "") + file.problems[i];
    return false;
}

// The counts, and where each goes.
std::size_t* countSlot(std::string_view option, ServeOptions& options) {
    // Each count option's field is written in place by takeCount.
    if (option == "--streams-per-address") return &options.limits.streamsPerAddress;
    if (option == "--connections-per-address") return &options.limits.connectionsPerAddress;
    if (option == "--max-games") return &options.maxGames;
    if (option == "--alerts-per-game") return &options.alertsPerGame;
    if (option == "--alerts-max") return &options.alertsMax;
    if (option == "--push-connections") return &options.pushConnections;
    if (option == "--alerts-per-minute") return &options.alertsPerMinute;
    return nullptr;
}

bool takesValue(std::string_view option) {
    // scratch only gives the two slot lookups a target; none of its fields are read.
    ServeOptions scratch;
    return option == "--listen" || option == "--colors" || option == "--team-colors" ||
           option == "--publish-delay" || option == "--push" || option == "--vapid-subject" ||
           valueSlot(option, scratch) || countSlot(option, scratch);
}

bool takeCount(std::string_view value, std::size_t& count) {
    // Nine digits keep the number below 10^9, which fits an unsigned long, so stoul cannot
    // overflow; leading zeros are allowed, so "007" gives 7.
    constexpr std::size_t kMostDigits = 9;
    if (value.empty() || value.size() > kMostDigits ||
        value.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    count = std::stoul(std::string(value));
    // Zero is refused, although it has already been written, because the error then ends the
    // parsing.
    return count > 0;
}

bool takeOption(std::string_view option, std::string_view value, ServeOptions& options) {
    // Counts are tried first; every option that follows is matched by name.
    if (std::size_t* count = countSlot(option, options)) {
        if (takeCount(value, *count)) return true;
        options.error = std::string(option) + " needs a positive number: " + std::string(value);
        return false;
    }
    if (option == "--colors") {
        if (takeColors(value, options.colors)) return true;
        options.error = "not team colours V=#rrggbb,H=#rrggbb: " + std::string(value);
        return false;
    }
    if (option == "--team-colors") return takeTeamColors(std::string(value), options);
    if (option == "--publish-delay") {
        // Wrapping the value as "delay=<value>" lets the web layer's delay parsing decide what is
        // accepted here too.
        const auto delay = web::requestedDelay("delay=" + std::string(value));
        if (!delay) {
            options.error = "--publish-delay is 0 to 600 seconds: " + std::string(value);
            return false;
        }
        options.publishDelay = static_cast<int>(delay->count());
        return true;
    }
    if (option == "--listen") {
        // Port 0 lets the system choose; the log line says which.
        const auto listen = web::parseListenAddress(value, 0);
        if (!listen) {
            options.error = "not an address and port: " + std::string(value);
            return false;
        }
        options.listen = *listen;
        return true;
    }
    if (option == "--vapid-subject") {
        // Push services want a way to reach whoever runs the server.
        const bool contact =
            (value.starts_with("mailto:") && value.size() > 7) || value.starts_with("https://");
        if (!contact) {
            options.error =
                "--vapid-subject is a mailto: or https:// address: " + std::string(value);
            return false;
        }
        options.vapidSubject = std::string(value);
        return true;
    }
    if (option == "--push") {
        // A failed parse leaves push empty, and that empty value is what the check below tests.
        options.push = web::parsePushUrl(value);
        if (!options.push) {
            options.error = "not an http:// address to push to: " + std::string(value);
            return false;
        }
        return true;
    }
    *valueSlot(option, options) = std::string(value);
    return true;
}

// Empty, or why the games named cannot be followed together.
std::string manyGamesProblem(const ServeOptions& options) {
    // A run with neither a game nor --games is invalid, whatever else was given.
    if (options.games.empty() && options.gamesFolder.empty()) return "no game file";
    // A single game has no further restrictions.
    if (!options.followsSeveralGames()) return {};
    const auto named = [](const auto& files) {
        return std::any_of(files.begin(), files.end(), [](const auto& f) { return !f.empty(); });
    };
    // The season and career files are one game's teams', and the fan-out server takes one game.
    if (named(options.seasonFile) || named(options.careerFile))
        return "season and career files go with a single game";
    if (options.push) return "--push goes with a single game";
    if (!options.cardsFolder.empty()) return "--cards goes with a single game";
    // Each game is compared with the ones before it as exact text, so "a.xml" and "./a.xml" both
    // pass; only the first problem found is reported.
    for (std::size_t i = 0; i < options.games.size(); ++i) {
        if (std::find(options.games.begin(), options.games.begin() + static_cast<long>(i),
                      options.games[i]) != options.games.begin() + static_cast<long>(i))
            return "the same game twice: " + options.games[i];
    }
    return {};
}

// The first mistake ends the reading.
ServeOptions readArguments(const std::vector<std::string_view>& args) {
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help wins wherever it appears, as long as no mistake came before it, and it skips the
        // game checks.
        if (arg == "--help" || arg == "-h") {
            options.status = ServeOptions::Status::kHelp;
            return options;
        }
        if (arg == "--publish-over") {
            options.publishOver = true;
        } else if (arg == "--push-allow-loopback") {
            options.pushAllowLoopback = true;
        } else if (arg.starts_with("--")) {
            // A bare "--" is also an unknown option here.
            if (!takesValue(arg)) {
                options.error = "unknown option " + std::string(arg);
                return options;
            }
            // The next argument is taken as the value even if it starts with "--", so "--publish
            // --games" sets the publish folder to "--games".
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = std::string(arg) + " needs a value";
                return options;
            }
            // The pre-increment consumes the value, so the loop resumes after it.
            if (!takeOption(arg, args[++i], options)) return options;
        } else if (!arg.empty()) {
            // An empty one is no game: a service's empty KELVO_GAME beside --games.
            options.games.emplace_back(arg);
        }
    }
    if (!options.games.empty()) options.game = options.games.front();
    // This runs only after a clean walk; an empty result leaves the error empty.
    options.error = manyGamesProblem(options);
    return options;
}

}  // namespace

ServeOptions parseServeOptions(const std::vector<std::string_view>& args) {
    ServeOptions options = readArguments(args);
    // Help returns before any error is set, so it keeps kHelp.
    if (!options.error.empty()) options.status = ServeOptions::Status::kInvalid;
    return options;
}

}  // namespace kelvo
