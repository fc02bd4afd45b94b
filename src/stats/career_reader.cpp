#include "stats/career_reader.h"

#include "game/text_utils.h"

namespace kelvo {

void CareerReader::readCareerText(int team, std::string_view text) {
    team_ = team;
    rows_[team_].clear();
    scanXml(text, *this);
}

void CareerReader::readCareerFile(int team, const std::string& path) {
    const auto text = fileExists(path) ? readLinesAsText(path) : std::nullopt;
    readCareerText(team, text ? std::string_view(*text) : std::string_view());
}

bool CareerReader::combineWithCareer(int team, const StatLine& gameLine, StatLine& combined) const {
    const StatLine* career = findByNameKey(
        rows_[team], gameLine, [](const CareerRow& row) -> const StatLine& { return row.line; });
    if (career == nullptr) return false;
    combineLines(gameLine, *career, combined);
    return true;
}

void CareerReader::beginElement(std::string_view name, XmlAttributes attributes) {
    using Handler = void (CareerReader::*)(XmlAttributes);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static constexpr Entry kHandlers[] = {
        {"player", &CareerReader::onPlayer},
        {"stats", &CareerReader::onStats},
    };
    const std::string lower = lowerName(name);
    for (const Entry& entry : kHandlers) {
        if (entry.name == lower) {
            (this->*entry.handler)(attributes);
            return;
        }
    }
    // Only the total row's figures are kept; the yearly rows' elements pass by.
    if (isTotalRow()) readStatElement(lower, attributes, row_.line);
}

void CareerReader::emptyElement(std::string_view name, XmlAttributes attributes) {
    beginElement(name, attributes);
}

void CareerReader::endElement(std::string_view name) {
    if (lowerName(name) == "player" && isTotalRow()) rows_[team_].add(row_);
}

void CareerReader::onPlayer(XmlAttributes attributes) {
    row_ = CareerRow{};
    for (const XmlAttribute& attribute : attributes)
        if (lowerName(attribute.name) == "name") row_.line.name = decodeEntities(attribute.value);
}

void CareerReader::onStats(XmlAttributes attributes) {
    for (const XmlAttribute& attribute : attributes) {
        const std::string attributeName = lowerName(attribute.name);
        const std::string value = decodeEntities(attribute.value);
        if (attributeName == "year")
            row_.year = value;
        else if (attributeName == "gp")
            row_.line.gp = static_cast<uint8_t>(toInt(value));
        else if (attributeName == "gs")
            row_.line.gs = static_cast<uint8_t>(toInt(value));
    }
}

}  // namespace kelvo
