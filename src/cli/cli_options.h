#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/score_cards.h"
#include "pdf/paper.h"

namespace kelvo::cli {

// The pages kelvo-text can print, in the viewer's tab order, then the scoreboard.
inline constexpr std::array<std::string_view, 8> kAllPages = {
    "general", "summary", "team", "home", "visitor", "plays", "scoring", "scoreboard"};
inline constexpr std::string_view kPlayerPage = "player";
// Pages beyond the viewer: printed only when asked for by name.
inline constexpr std::array<std::string_view, 2> kMatchCentrePages = {"lineups", "timeline"};

struct PlayerChoice {
    bool chosen = false;
    int team = 0;  // 0 visitor, 1 home
    std::string uni;
};

// --card KIND [--size WxH] OUT.png: a score card instead of pages.
struct CardChoice {
    std::optional<CardKind> kind;
    CardSize size = kDefaultCardSize;
    std::string file;  // OUT.png; "-" for standard output
    int number = 0;    // --goal N, or --period N for a period card; 0: the last
    int team = 1;      // --team V|H, whose line-up: 0 visitor, 1 home
    std::string logoFolder;
    bool sizeGiven = false;
};

struct Options {
    std::array<std::string, 2> seasonFile;  // [visitor], [home]; empty when not given
    std::array<std::string, 2> careerFile;
    int period = 1;
    PlayerChoice player;
    bool model = false;
    std::string pdfFile;             // write the pages as a PDF there instead of printing them
    bool json = false;               // the web view's game document instead of pages
    std::optional<Paper> paper;      // the PDF's paper; the locale's when not given
    bool bytes = false;              // the model's bytes, with no conversion to UTF-8
    std::string momentsBefore;       // the earlier version of the game: print the moments since
    std::vector<std::string> pages;  // as asked for, in order
    std::string gameFile;
    CardChoice card;
    bool periodGiven = false;
};

struct ParseResult {
    enum class Status { kValid, kHelp, kInvalid };
    Status status = Status::kInvalid;
    std::string error;  // kInvalid: one line, without the program name
    Options options;

    // True for --help too, which is no mistake.
    explicit operator bool() const { return status != Status::kInvalid; }
    std::string description() const {
        return status == Status::kInvalid ? error : status == Status::kHelp ? "help" : "valid";
    }
};

ParseResult parseCommandLine(const std::vector<std::string_view>& args);

// The pages to print after the load: the pages asked for, or every page when none was asked for
// and the model listing was not; the player page closes the list when a player was chosen and it
// was not asked for by name.
std::vector<std::string> pagesToPrint(const Options& options);

std::string usageText();

}  // namespace kelvo::cli
