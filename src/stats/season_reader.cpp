/*
 * Reads each team's season XML into a list of stat lines. A player element clears the shared line
 * and sets its name and games, statistics elements fill it, and its end adds a copy to the team's
 * list. A totals element renames the current line "Totals". Reaching the end of the soseas root
 * marks the read complete, which is what the read functions return.
 */
#include "stats/season_reader.h"

#include "files/file_checks.h"
#include "game/text_utils.h"
#include "game/xml_elements.h"

namespace kelvo {

void SeasonReader::startRead(int team) {
    seasonComplete_ = false;
    team_ = team;
    players_[team_].clear();
}

bool SeasonReader::readSeasonText(int team, std::string_view text) {
    startRead(team);
    scanXml(text, *this);
    return seasonComplete_;
}

bool SeasonReader::readSeasonFile(int team, const std::string& path) {
    const auto text = fileExists(path) ? readLinesAsText(path) : std::nullopt;
    if (text) return readSeasonText(team, *text);
    // An unreadable file still empties the team's list, so old players do not outlast a failed
    // reload.
    startRead(team);
    return false;
}

bool SeasonReader::combineWithSeason(int team, const StatLine& gameLine, StatLine& combined) const {
    return combineByNameKey(
        players_[team], gameLine, [](const StatLine& line) -> const StatLine& { return line; },
        combined);
}

void SeasonReader::beginElement(std::string_view name, XmlAttributes attributes) {
    static constexpr ElementHandler<SeasonReader> kHandlers[] = {
        {"player", &SeasonReader::onPlayer},
        {"totals", &SeasonReader::onTotals},
    };
    static_assert(sortedByName(kHandlers));
    const LowerName lower(name);
    if (!dispatchElement(kHandlers, *this, lower, attributes))
        readStatElement(lower, attributes, line_);
}

void SeasonReader::endElement(std::string_view name) {
    const LowerName lower(name);
    // The line is copied into the list, so the next player's clear leaves stored lines as they
    // are.
    if (lower == "player")
        players_[team_].add(line_);
    else if (lower == "soseas")
        seasonComplete_ = true;
}

void SeasonReader::onTotals(XmlAttributes) {
    // Unlike onPlayer, this does not clear line_; it changes only the name.
    line_.name = "Totals";
}

void SeasonReader::onPlayer(XmlAttributes attributes) {
    line_.clear();
    forEachAttribute(attributes, [this](std::string_view name, std::string_view value) {
        if (name == "name")
            line_.name = value;
        else if (name == "gp")
            line_.gp = static_cast<uint8_t>(toInt(value));
    });
}

}  // namespace kelvo
