#include "serve/serve_options.h"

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

bool takeOption(std::string_view option, std::string_view value, ServeOptions& options) {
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
            if (arg != "--listen" && arg != "--push" && valueSlot(arg, scratch) == nullptr) {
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
