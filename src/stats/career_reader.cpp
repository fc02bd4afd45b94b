/*
 * Reads each team's career XML into a list of total rows. A player element starts a fresh row with
 * its name, and each stats element sets the year and games. Nested statistics elements fill the
 * figures only while that year is "TOTAL". When the player ends, the row is kept only if the last
 * year seen is "TOTAL". combineWithCareer sums a game line with the first total row whose name
 * gives the same match key.
 */
#include "stats/career_reader.h"

#include "files/file_checks.h"
#include "game/text_utils.h"
#include "game/xml_elements.h"

namespace kelvo {

void CareerReader::readCareerText(int team, std::string_view text) {
    team_ = team;
    // Clearing here means a missing or unreadable file leaves the team with no rows rather than
    // the previous file's.
    rows_[team_].clear();
    scanXml(text, *this);
}

void CareerReader::readCareerFile(int team, const std::string& path) {
    // A missing or unreadable file is scanned as empty text.
    const auto text = fileExists(path) ? readLinesAsText(path) : std::nullopt;
    readCareerText(team, text ? std::string_view(*text) : std::string_view());
}

bool CareerReader::combineWithCareer(int team, const StatLine& gameLine, StatLine& combined) const {
    return combineByNameKey(
        rows_[team], gameLine, [](const CareerRow& row) -> const StatLine& { return row.line; },
        combined);
}

void CareerReader::beginElement(std::string_view name, XmlAttributes attributes) {
    static constexpr ElementHandler<CareerReader> kHandlers[] = {
        {"player", &CareerReader::onPlayer},
        {"stats", &CareerReader::onStats},
    };
    // dispatchElement relies on the handlers being in name order, checked at compile time.
    static_assert(sortedByName(kHandlers));
    const LowerName lower(name);
    if (dispatchElement(kHandlers, *this, lower, attributes)) return;
    // Only the total row's figures are kept; the yearly rows' elements pass by.
    if (isTotalRow()) readStatElement(lower, attributes, row_.line);
}

void CareerReader::endElement(std::string_view name) {
    // row_.year holds the last stats year seen, so a player whose rows end with a yearly row is
    // dropped even when a TOTAL row came earlier.
    if (LowerName(name) == "player" && isTotalRow()) rows_[team_].add(row_);
}

void CareerReader::onPlayer(XmlAttributes attributes) {
    row_ = CareerRow{};
    forEachAttribute(attributes, [this](std::string_view name, std::string_view value) {
        if (name == "name") row_.line.name = value;
    });
}

void CareerReader::onStats(XmlAttributes attributes) {
    forEachAttribute(attributes, [this](std::string_view name, std::string_view value) {
        if (name == "year")
            row_.year = value;
        else if (name == "gp")
            row_.line.gp = static_cast<uint8_t>(toInt(value));
        else if (name == "gs")
            row_.line.gs = static_cast<uint8_t>(toInt(value));
    });
}

}  // namespace kelvo
