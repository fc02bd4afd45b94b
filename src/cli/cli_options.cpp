/*
 * Parses kelvo-text's arguments in one pass, then checks how they combine. Parser::run hands each
 * argument to step, which sends options through option, valueOption and cardOption and collects
 * the rest as positionals. After the loop, checkComplete assigns the positionals and rejects
 * combinations that do not go together. The first error stops everything, and run sets the status
 * from that error and the help flag. pagesToPrint later expands the parsed options into the list
 * of pages to print.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>

namespace kelvo::cli {

namespace {

// "player" and the match-centre pages count as valid --page names, along with the viewer's own
// pages.
bool isKnownPage(std::string_view name) {
    return name == kPlayerPage ||
           std::find(kAllPages.begin(), kAllPages.end(), name) != kAllPages.end() ||
           std::find(kMatchCentrePages.begin(), kMatchCentrePages.end(), name) !=
               kMatchCentrePages.end();
}

// The whole text must be consumed: "3x" fails because ptr stops before end, and "" fails.
// from_chars accepts a leading '-' for int, so "-2" passes, and callers that need a positive
// number must check the range themselves.
bool parsePeriod(std::string_view text, int& period) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, period);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "V:UNI" or "H:UNI"; the uniform may be empty (a line that names no player gives that).
bool parsePlayer(std::string_view text, PlayerChoice& player) {
    // "V:" gives an empty uniform. "V" alone or "V9" is rejected.
    if (text.size() < 2 || text[1] != ':') return false;
    const char side = text[0];
    if (side != 'V' && side != 'H' && side != 'v' && side != 'h') return false;
    player.chosen = true;
    player.team = (side == 'H' || side == 'h') ? 1 : 0;
    player.uni = std::string(text.substr(2));
    return true;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    ParseResult run() {
        // Stops at the first error. i_ is a member, so value() can advance it to consume an
        // option's argument, and the loop then skips that argument.
        for (i_ = 0; i_ < args_.size() && result_.error.empty(); ++i_) step(args_[i_]);
        // With --help the completeness checks are skipped, so "--help" alone gives kHelp even
        // without a game. An error still wins over help: "--help --bogus" gives kInvalid.
        if (result_.error.empty() && !help_) checkComplete();
        using Status = ParseResult::Status;
        result_.status = !result_.error.empty() ? Status::kInvalid
                         : help_                ? Status::kHelp
                                                : Status::kValid;
        return result_;
    }

private:
    void step(std::string_view arg) {
        // A lone "-" is a positional, such as "-" for a card written to standard output. After
        // "--", arguments that start with '-' are positionals too.
        if (arg.size() > 1 && arg[0] == '-' && !endOfOptions_) {
            option(arg);
        } else {
            // With --card the first is the picture and the second the game.
            positional_.push_back(arg);
        }
    }

    // The value of an option: after "=" in the same argument, or the next argument.
    bool value(std::string_view name, std::string_view inlineValue, bool hasInline,
               std::string_view& out) {
        if (hasInline) {
            out = inlineValue;
            return true;
        }
        if (i_ + 1 >= args_.size()) {
            result_.error = std::string(name) + " needs a value";
            return false;
        }
        // The next argument is taken even when it looks like an option: "--pdf --json" sets
        // pdfFile to "--json".
        out = args_[++i_];
        return true;
    }

    void option(std::string_view arg) {
        if (arg == "--") {
            endOfOptions_ = true;
            return;
        }
        // "--period=3" splits into the name "--period" and the inline value "3". "--pdf=" has an
        // empty inline value, which the --pdf branch then rejects.
        const std::size_t eq = arg.find('=');
        const bool hasInline = eq != std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        const std::string_view inlineValue = hasInline ? arg.substr(eq + 1) : std::string_view();
        Options& o = result_.options;
        const bool flag = name == "--model" || name == "--json" || name == "--bytes" ||
                          name == "--help" || name == "-h";
        // Flags take no inline value: "--json=1" is an error.
        if (flag && hasInline) {
            result_.error = std::string(name) + " takes no value";
        } else if (name == "--model") {
            o.model = true;
        } else if (name == "--json") {
            o.json = true;
        } else if (name == "--bytes") {
            o.bytes = true;
        } else if (name == "--help" || name == "-h") {
            help_ = true;
        } else {
            valueOption(name, inlineValue, hasInline);
        }
    }

    void valueOption(std::string_view name, std::string_view inlineValue, bool hasInline) {
        Options& o = result_.options;
        // Index 0 is the visitor's file and 1 the home team's. A null pointer means the name is
        // not a file option.
        std::string* file = name == "--season-v"   ? &o.seasonFile[0]
                            : name == "--season-h" ? &o.seasonFile[1]
                            : name == "--career-v" ? &o.careerFile[0]
                            : name == "--career-h" ? &o.careerFile[1]
                                                   : nullptr;
        const bool known = file || name == "--period" || name == "--player" || name == "--page" ||
                           name == "--pdf" || name == "--paper" || name == "--moments";
        // Card options are not in known, so they must be routed here before the unknown-option
        // test.
        if (isCardOption(name)) {
            cardOption(name, inlineValue, hasInline);
            return;
        }
        if (!known) {
            result_.error = "unknown option: " + std::string(name);
            return;
        }
        std::string_view v;
        // On failure value() has already set the error.
        if (!value(name, inlineValue, hasInline, v)) return;
        if (file) {
            *file = std::string(v);
        } else if (name == "--pdf") {
            o.pdfFile = std::string(v);
            if (o.pdfFile.empty()) result_.error = "--pdf needs a file name";
        } else if (name == "--paper") {
            if (v == "a4" || v == "A4") {
                o.paper = Paper::kA4;
            } else if (v == "letter" || v == "Letter") {
                o.paper = Paper::kLetter;
            } else {
                result_.error = "--paper needs a4 or letter";
            }
        } else if (name == "--moments") {
            o.momentsBefore = std::string(v);
            if (o.momentsBefore.empty()) result_.error = "--moments needs a file name";
        } else if (name == "--period") {
            if (!parsePeriod(v, o.period)) result_.error = "--period needs a whole number";
            o.periodGiven = true;
        } else if (name == "--player") {
            if (!parsePlayer(v, o.player)) result_.error = "--player needs V:UNI or H:UNI";
        } else if (isKnownPage(v)) {
            o.pages.emplace_back(v);
        } else {
            result_.error = "unknown page: " + std::string(v);
        }
    }

    static bool isCardOption(std::string_view name) {
        return name == "--card" || name == "--size" || name == "--goal" || name == "--team" ||
               name == "--logos";
    }

    void cardOption(std::string_view name, std::string_view inlineValue, bool hasInline) {
        CardChoice& card = result_.options.card;
        std::string_view v;
        if (!value(name, inlineValue, hasInline, v)) return;
        // Any card option counts, --card included. The flag only matters when --card itself is
        // absent.
        cardOptionGiven_ = true;
        if (name == "--card") {
            card.kind = cardKindNamed(v);
            if (!card.kind) result_.error = "--card needs final, score, goal, period or lineup";
        } else if (name == "--size") {
            const std::optional<CardSize> size = cardSizeNamed(v);
            if (size) card.size = *size;
            if (!size)
                result_.error =
                    "--size needs 1080x1080, 1080x1350, 1080x1920, 1200x675 or 1200x630";
        } else if (name == "--goal") {
            // The period parser is reused, so "0" and "-1" parse but fail the check against 1.
            if (!parsePeriod(v, card.number) || card.number < 1)
                result_.error = "--goal needs a goal's number from 1";
        } else if (name == "--team") {
            // Only upper-case V and H are taken here, unlike --player.
            if (v != "V" && v != "H") result_.error = "--team needs V or H";
            card.team = v == "H" ? 1 : 0;
        } else {
            // By elimination the name is --logos.
            card.logoFolder = std::string(v);
        }
    }

    // The positional arguments: the game, or with --card the picture and then the game.
    void takePositionals() {
        Options& o = result_.options;
        // Example: "--card final out.png g.xml" gives out.png as the card file and g.xml as the
        // game. Without --card, a second positional is reported as an extra game file.
        const std::size_t wanted = o.card.kind ? 2 : 1;
        if (positional_.size() > wanted) {
            result_.error = "more than one game file: " + std::string(positional_[wanted]);
            return;
        }
        // A single positional under --card counts as the missing picture, not the game.
        if (o.card.kind && positional_.size() == 1) {
            result_.error = "--card needs OUT.png before the game file";
            return;
        }
        if (o.card.kind && positional_.size() == 2) o.card.file = std::string(positional_[0]);
        // With no positionals haveGame_ stays false, and checkComplete reports the missing game.
        if (positional_.size() == wanted) {
            o.gameFile = std::string(positional_.back());
            haveGame_ = true;
        }
    }

    // Empty, or why the card options do not go together.
    std::string cardConflict() const {
        const Options& o = result_.options;
        if (!o.card.kind)
            return cardOptionGiven_ ? "--size, --goal, --team and --logos go with --card" : "";
        // Only these four outputs conflict with a card. --paper, --bytes and --page are not
        // checked.
        if (o.model || o.json || !o.pdfFile.empty() || !o.momentsBefore.empty())
            return "--card goes with neither --model, --json, --pdf nor --moments";
        return {};
    }

    void checkComplete() {
        takePositionals();
        if (!result_.error.empty()) return;
        const Options& o = result_.options;
        // A conflict is reported only once a game was found. "--size 1080x1080" with no game gives
        // "no game file given" instead.
        if (std::string conflict = cardConflict(); !conflict.empty() && haveGame_) {
            result_.error = std::move(conflict);
        } else if (!haveGame_ || o.gameFile.empty()) {
            result_.error = "no game file given";
        } else if (o.model && !o.pdfFile.empty()) {
            result_.error = "--model and --pdf do not go together";
        } else if (o.json && (o.model || !o.pdfFile.empty())) {
            result_.error = "--json goes with neither --model nor --pdf";
        } else if (!o.momentsBefore.empty() && (o.model || o.json || !o.pdfFile.empty())) {
            result_.error = "--moments goes with neither --model, --json nor --pdf";
        } else if (!o.player.chosen &&
                   std::find(o.pages.begin(), o.pages.end(), kPlayerPage) != o.pages.end()) {
            result_.error = "--page player needs --player";
        }
    }

    const std::vector<std::string_view>& args_;
    // Shared between run() and value(), so that an option's value is not read again as an
    // argument.
    std::size_t i_ = 0;
    bool endOfOptions_ = false;
    bool haveGame_ = false;
    bool help_ = false;
    bool cardOptionGiven_ = false;
    std::vector<std::string_view> positional_;
    ParseResult result_;
};

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string_view>& args) {
    return Parser(args).run();
}

// Example: no pages and no --model gives the eight viewer pages, and "--player V:9" adds "player"
// as a ninth. With --model and no pages the list is empty, or just "player" when a player was
// chosen.
std::vector<std::string> pagesToPrint(const Options& options) {
    std::vector<std::string> pages = options.pages;
    if (pages.empty() && !options.model) pages.assign(kAllPages.begin(), kAllPages.end());
    const bool playerAsked = std::find(pages.begin(), pages.end(), kPlayerPage) != pages.end();
    if (options.player.chosen && !playerAsked) pages.emplace_back(kPlayerPage);
    return pages;
}

std::string usageText() {
    return "Usage: kelvo-text [--season-v FILE] [--season-h FILE] [--career-v FILE] "
           "[--career-h FILE]\n"
           "                  [--period N] [--player V:UNI | H:UNI] [--model | --json | --pdf "
           "FILE]\n"
           "                  [--paper a4|letter] [--bytes] [--page NAME]... GAME_FILE\n"
           "       kelvo-text --moments BEFORE_FILE AFTER_FILE\n"
           "       kelvo-text --card final|score|goal|period|lineup [--size WxH] [--goal N]\n"
           "                  [--period N] [--team V|H] [--logos DIR] OUT.png GAME_FILE\n"
           "Pages: general summary team home visitor plays scoring scoreboard player lineups "
           "timeline\n";
}

}  // namespace kelvo::cli
