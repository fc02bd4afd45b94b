#include "serve/serve_options.h"

#include <algorithm>

#include "game/game_model.h"

namespace kelvo {

namespace {

// The options that take a value, and where the value goes.
std::string* valueSlot(std::string_view option, ServeOptions& options) {
    if (option == "--publish") return &options.publishFolder;
    if (option == "--season-v") return &options.seasonFile[kVisitor];
    if (option == "--season-h") return &options.seasonFile[kHome];
    if (option == "--career-v") return &options.careerFile[kVisitor];
    if (option == "--career-h") return &options.careerFile[kHome];
    return nullptr;
}

bool isColor(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdefABCDEF";
    return text.size() == 7 && text[0] == '#' &&
           text.substr(1).find_first_not_of(kHex) == std::string_view::npos;
}

// "V=#rrggbb,H=#rrggbb", either team alone or both in any order.
bool takeColors(std::string_view value, WebColors& colors) {
    while (!value.empty()) {
        const std::string_view item = value.substr(0, value.find(','));
        value.remove_prefix(std::min(value.size(), item.size() + 1));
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

bool takeOption(std::string_view option, std::string_view value, ServeOptions& options) {
    if (option == "--colors") {
        if (takeColors(value, options.colors)) return true;
        options.error = "not team colours V=#rrggbb,H=#rrggbb: " + std::string(value);
        return false;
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
    if (option == "--push") {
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

}  // namespace

ServeOptions parseServeOptions(const std::vector<std::string_view>& args) {
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.starts_with("--")) {
            ServeOptions scratch;
            if (arg != "--listen" && arg != "--colors" && arg != "--push" &&
                valueSlot(arg, scratch) == nullptr) {
                options.error = "unknown option " + std::string(arg);
                return options;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = std::string(arg) + " needs a value";
                return options;
            }
            if (!takeOption(arg, args[++i], options)) return options;
        } else if (options.game.empty()) {
            options.game = std::string(arg);
        } else {
            options.error = "more than one game: " + std::string(arg);
            return options;
        }
    }
    if (options.game.empty()) options.error = "no game file";
    return options;
}

}  // namespace kelvo
