#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/game_model.h"
#include "game/xml_elements.h"
#include "stats/stat_file_reading.h"

namespace kelvo {

// One team's season lines, in file order; found by name only (the uniform is not read).
using SeasonPlayers = RecordList<StatLine>;

// Reads the season files (root "soseas") of both teams and adds a game line to a season line.
class SeasonReader : public ElementReader {
public:
    // True when the file was read through the end of its root element. The team's list is emptied
    // first; a file cut off keeps the players completed before the cut.
    bool readSeasonFile(int team, const std::string& path);
    // The same reading over a text already in memory.
    bool readSeasonText(int team, std::string_view text);
    // False, with combined untouched, when no season line of the team has the game name's key.
    bool combineWithSeason(int team, const StatLine& gameLine, StatLine& combined) const;
    const SeasonPlayers& seasonPlayers(int team) const { return players_[team]; }

    void beginElement(std::string_view name, XmlAttributes attributes) override;
    void endElement(std::string_view name) override;

private:
    void startRead(int team);
    void onTotals(XmlAttributes attributes);
    void onPlayer(XmlAttributes attributes);

    std::array<SeasonPlayers, 2> players_;
    // Shared by both teams' reads and cleared by each player element, as the files expect.
    StatLine line_;
    int team_ = kVisitor;
    bool seasonComplete_ = false;
};

}  // namespace kelvo
