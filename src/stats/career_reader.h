#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/fixed_text.h"
#include "game/game_model.h"
#include "game/xml_elements.h"
#include "stats/stat_file_reading.h"

namespace kelvo {

// A player's career total row.
struct CareerRow {
    FixedText<11> year;
    StatLine line;
};

// One team's career total rows, in file order.
using CareerTotals = RecordList<CareerRow>;

// Reads the career files of both teams (player rows by year with a "TOTAL" row) and adds a game
// line to a career total.
class CareerReader : public ElementReader {
public:
    // The team's list is emptied first; a missing or unreadable file leaves it empty.
    void readCareerFile(int team, const std::string& path);
    // The same reading over a text already in memory.
    void readCareerText(int team, std::string_view text);
    // False, with combined untouched, when no total row of the team has the game name's key.
    bool combineWithCareer(int team, const StatLine& gameLine, StatLine& combined) const;
    const CareerTotals& careerTotals(int team) const { return rows_[team]; }

    void beginElement(std::string_view name, XmlAttributes attributes) override;
    void endElement(std::string_view name) override;

private:
    void onPlayer(XmlAttributes attributes);
    void onStats(XmlAttributes attributes);
    bool isTotalRow() const { return row_.year == "TOTAL"; }

    std::array<CareerTotals, 2> rows_;
    // Shared by both teams' reads and cleared by each player element.
    CareerRow row_;
    int team_ = kVisitor;
};

}  // namespace kelvo
