#include "stats/stat_file_reading.h"

#include <array>
#include <cctype>
#include <span>

#include "game/name_match.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

enum class ValueKind { Integer, Clock, PeriodList };

struct StatAttribute {
    std::string_view name;
    Stat stat;
    ValueKind kind = ValueKind::Integer;
};

struct StatElement {
    std::string_view name;
    std::span<const StatAttribute> attributes;
};

constexpr StatAttribute kShots[] = {
    {"g", kShotsG},     {"a", kShotsA},   {"sh", kShotsSh},
    {"sog", kShotsSog}, {"pk", kShotsPs}, {"pkatt", kShotsPsatt},
};
constexpr StatAttribute kGoaltype[] = {
    {"gw", kGoaltypeGw}, {"ua", kGoaltypeUa},   {"fg", kGoaltypeFg}, {"ot", kGoaltypeOt},
    {"en", kGoaltypeEn}, {"hat", kGoaltypeHat}, {"gt", kGoaltypeGt}, {"so", kGoaltypeSo},
};
constexpr StatAttribute kCautions[] = {
    {"count", kPenaltyCount}, {"foul", kPenaltyFouls}, {"rc", kPenaltyRed},
    {"yc", kPenaltyYellow},   {"gc", kPenaltyGreen},
};
constexpr StatAttribute kMisc[] = {{"dsave", kMiscDsave}};
constexpr StatAttribute kGoalie[] = {
    {"minutes", kGoalieMinutes, ValueKind::Clock},
    {"ga", kGoalieGa},
    {"saves", kGoalieSaves},
    {"savebyprd", kGoalieSaveByPrd1, ValueKind::PeriodList},
    {"sho", kGoalieSho},
    {"w", kGoalieWin},
    {"l", kGoalieLoss},
    {"t", kGoalieTie},
    {"pen", kGoaliePen},
    {"sog", kGoalieSog},
};
constexpr StatElement kStatElements[] = {
    {"shots", kShots}, {"goaltype", kGoaltype}, {"cautions", kCautions},
    {"misc", kMisc},   {"goalie", kGoalie},
};

// "%d:%d": minutes, then seconds; both start at 0.
void readClock(std::string_view text, StatLine& line) {
    int32_t minutes = 0;
    int32_t seconds = 0;
    const std::size_t read = scanInt(text, minutes);
    if (read > 0 && read < text.size() && text[read] == ':')
        scanInt(text.substr(read + 1), seconds);
    line[kGoalieMinutes] = minutes;
    line[kGoalieSeconds] = seconds;
}

// Comma-separated saves for periods 1, 2, ...; a piece without a number ends the list.
void readPeriodList(std::string_view text, StatLine& line) {
    std::size_t start = 0;
    for (int period = 0;; ++period) {
        int32_t value = 0;
        if (scanInt(text.substr(start), value) == 0) return;
        if (period < kSaveByPrdPeriods) line.stat[kGoalieSaveByPrd1 + period] = value;
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

void readStatAttribute(const StatAttribute& target, std::string_view value, StatLine& line) {
    const std::string decoded = decodeEntities(value);
    switch (target.kind) {
        case ValueKind::Integer:
            line[target.stat] = toInt(decoded);
            break;
        case ValueKind::Clock:
            readClock(decoded, line);
            break;
        case ValueKind::PeriodList:
            readPeriodList(decoded, line);
            break;
    }
}

}  // namespace

std::optional<std::string> readLinesAsText(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) return std::nullopt;
    std::string lines;
    const std::string_view text = asCrLfLines(bytes, lines);
    if (text.data() == bytes.data()) return bytes;
    return lines;
}

std::string lowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool readStatElement(std::string_view name, XmlAttributes attributes, StatLine& line) {
    for (const StatElement& element : kStatElements) {
        if (element.name != name) continue;
        for (const XmlAttribute& attribute : attributes) {
            const std::string attributeName = lowerName(attribute.name);
            for (const StatAttribute& target : element.attributes)
                if (target.name == attributeName) readStatAttribute(target, attribute.value, line);
        }
        return true;
    }
    return false;
}

std::string nameKeyOf(const StatLine& line) {
    return nameMatchKey(line.name.view());
}

void combineLines(const StatLine& gameLine, const StatLine& stored, StatLine& combined) {
    static constexpr Stat kSummed[] = {
        kShotsSh,     kShotsSog,     kShotsG,     kShotsA,        kShotsPs,       kShotsPsatt,
        kGoaltypeGw,  kGoaltypeEn,   kGoaltypeOt, kGoaltypeFg,    kGoaltypeUa,    kGoaltypeGt,
        kGoaltypeSo,  kPenaltyCount, kPenaltyRed, kPenaltyYellow, kPenaltyFouls,  kPenaltyGreen,
        kGoalieWin,   kGoalieLoss,   kGoalieTie,  kGoalieMinutes, kGoalieSeconds, kGoalieGa,
        kGoalieSaves, kGoaliePen,    kGoalieSho,  kGoalieSog,
    };
    combined.clear();
    combined.gp = static_cast<uint8_t>(gameLine.gp + stored.gp);
    for (Stat stat : kSummed)
        combined[stat] = static_cast<int32_t>(static_cast<uint32_t>(gameLine[stat]) +
                                              static_cast<uint32_t>(stored[stat]));
}

}  // namespace kelvo
