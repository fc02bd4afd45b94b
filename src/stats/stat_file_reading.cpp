/*
 * Holds the statistics parsing shared by the season and career readers. Constant tables map each
 * element to its attributes, and each attribute to a stat slot and a value kind. readStatElement
 * finds an element by its lowercased name and writes every matching attribute into a line, and
 * combineLines sums a game line with a stored one. It also reads whole files as CR LF lines and
 * computes the name key that lines are matched by.
 */
#include "stats/stat_file_reading.h"

#include <array>
#include <span>

#include "files/file_system.h"
#include "game/attribute_values.h"
#include "game/name_match.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

// How an attribute's text becomes stat values: one integer, a clock giving minutes and seconds, or
// a list by period.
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

// Attribute names are compared exactly, while element names arrive lowercased; "pk" and "pkatt"
// fill the Ps slots.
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
// Kept in name order for findElement, which the static_assert below checks at compile time.
constexpr StatElement kStatElements[] = {
    {"cautions", kCautions}, {"goalie", kGoalie}, {"goaltype", kGoaltype},
    {"misc", kMisc},         {"shots", kShots},
};
static_assert(sortedByName(kStatElements));

void readStatAttribute(const StatAttribute& target, std::string_view value, StatLine& line) {
    switch (target.kind) {
        case ValueKind::Integer:
            line[target.stat] = toInt(value);
            break;
        // A clock fills two slots, both kGoalieMinutes and kGoalieSeconds, whatever target.stat
        // holds.
        case ValueKind::Clock: {
            const Clock clock = readClock(value);
            line[kGoalieMinutes] = clock.minutes;
            line[kGoalieSeconds] = clock.seconds;
            break;
        }
        case ValueKind::PeriodList:
            // target.stat is not passed on; the list is written by readSavesByPeriod alone.
            readSavesByPeriod(value, line);
            break;
    }
}

}  // namespace

std::optional<std::string> readLinesAsText(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) return std::nullopt;
    std::string lines;
    const std::string_view text = asCrLfLines(bytes, lines);
    // When asCrLfLines returns a view into the original bytes, they already have the wanted form
    // and are returned as they are; otherwise the rebuilt lines are returned.
    if (text.data() == bytes.data()) return bytes;
    return lines;
}

bool readStatElement(const LowerName& name, XmlAttributes attributes, StatLine& line) {
    const StatElement* element = findElement(kStatElements, name);
    if (element == nullptr) return false;
    forEachAttribute(attributes, [&](std::string_view attributeName, std::string_view value) {
        // Each attribute is checked against every entry of the element's table; an unknown
        // attribute is skipped, and a repeated one overwrites the earlier value.
        for (const StatAttribute& target : element->attributes)
            if (target.name == attributeName) readStatAttribute(target, value, line);
    });
    // True for a known element even when none of its attributes matched.
    return true;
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
    // Clearing first zeroes the name and every field outside kSummed, such as the save-by-period
    // slots and dsave.
    combined.clear();
    // gp is summed in 8 bits, so 200 + 100 gives 44.
    combined.gp = static_cast<uint8_t>(gameLine.gp + stored.gp);
    for (Stat stat : kSummed)
        combined[stat] = static_cast<int32_t>(static_cast<uint32_t>(gameLine[stat]) +
                                              static_cast<uint32_t>(stored[stat]));
}

}  // namespace kelvo
