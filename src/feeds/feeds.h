#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "pages/game_snapshot.h"
#include "stats/player_stat_files.h"

namespace kelvo {

// Each team's own colour by its code in capitals ("HOL" -> "#7a1f2b"), read from a colours file.
using TeamColorMap = std::map<std::string, std::string, std::less<>>;

// The home and visitor colours of the viewer's settings, as "#rrggbb".
struct WebColors {
    std::string page = "#ffffe1";
    std::string homeBack = "#ebebeb";
    std::string homeText = "#800000";
    std::string visitorBack = "#ebebeb";
    std::string visitorText = "#000080";
    // The teams' own colours for the live page's band, as "#rrggbb"; empty: the text colours.
    std::string home;
    std::string visitor;
    // The teams' own colours for a folder of games: a game's side without a colour above takes
    // its team's from here (see gameColors in feeds/team_colors.h).
    TeamColorMap teams;

    // The team's colour as every surface shows it: its own colour, else the text colour.
    const std::string& homeColor() const { return home.empty() ? homeText : home; }
    const std::string& visitorColor() const { return visitor.empty() ? visitorText : visitor; }

    friend bool operator==(const WebColors&, const WebColors&) = default;
};

// Black or white, whichever reads better on the colour ("#rrggbb"); white for anything else.
std::string readableTextColor(std::string_view color);

// The scoreboard fields as one flat JSON object of strings.
std::string scoreboardJson(const GameSnapshot& snapshot);
// The same object as a one-element array, the form vMix data sources read, with each team's
// colour and the text colour readable on it (HomeColor, HomeTextColor, AwayColor, AwayTextColor).
std::string vmixJson(const GameSnapshot& snapshot, const WebColors& colors);
// With the viewer's default colours.
std::string vmixJson(const GameSnapshot& snapshot);
std::string scoreboardXml(const GameSnapshot& snapshot);
// A header line and one line of values, lines ending in CR LF.
std::string scoreboardCsv(const GameSnapshot& snapshot);

// One moment as one line of JSON (no line break), as kelvo-text and the event stream send it.
std::string momentJson(const Moment& moment);
// {"moments":[...]}, oldest first.
std::string momentsJson(const std::deque<Moment>& moments);

// The whole model: teams, rosters with their figures, goals, cautions, plays by period; names,
// minutes and texts from the game's facts.
std::string gameJson(const GameModel& model, const GameFacts& facts);
// The same with the game's line-ups and timeline, as the members "lineups" and "timeline".
std::string gameJson(const GameModel& model, const GameFacts& facts, const Lineups& lineups,
                     const Timeline& timeline);

// What the live page draws: the scoreboard fields, the band, every page's lines and the plays of
// every period, with the colours.
std::string pagesJson(const GameSnapshot& snapshot, const WebColors& colors);

// The player window's texts for the player of that uniform in the team (kVisitor or kHome), as a
// double-click on the player's line opens it; found is false when no such player is in the game,
// and the document then holds the window's message.
std::string playerJson(const GameSnapshot& snapshot, const PlayerStatFiles& files, int team,
                       std::string_view uni, bool& found);

}  // namespace kelvo
