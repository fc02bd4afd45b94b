#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
