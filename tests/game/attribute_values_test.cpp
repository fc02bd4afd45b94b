/*
 * Checks the helpers that turn XML attribute text into numbers and find element names: the clock
 * reader, the per-period saves reader, a case-insensitive lookup in a table sorted by name, and
 * the attribute walk that lower-cases names and decodes entities.
 */
#include "game/attribute_values.h"

#include <gtest/gtest.h>

#include "game/xml_elements.h"

namespace kelvo {
namespace {

TEST(AttributeValuesTest, Clock) {
    const struct {
        const char* value;
        int32_t minutes;
        int32_t seconds;
    } cases[] = {
        {"90:05", 90, 5}, {"12", 12, 0}, {"7:", 7, 0}, {":30", 0, 0}, {"", 0, 0}, {"x:1", 0, 0},
    };
    // A clock reads as minutes with optional seconds after a colon. An empty or non-numeric
    // minutes part gives 0:00 even when seconds follow, as ":30" and "x:1" show.
    for (const auto& c : cases) {
        const Clock clock = readClock(c.value);
        EXPECT_EQ(clock.minutes, c.minutes) << c.value;
        EXPECT_EQ(clock.seconds, c.seconds) << c.value;
    }
}

TEST(AttributeValuesTest, SavesByPeriodStopAtTheFirstGap) {
    const struct {
        const char* value;
        std::vector<int32_t> saves;  // periods 1 and up
    } cases[] = {
        {"6,2", {6, 2, 0}},
        {"6,,2", {6, 0, 0}},
        {"", {0, 0, 0}},
        {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // Saves fill periods from the first onward and stop at an empty field, so "6,,2" keeps only
    // the 6. A nine-value list is checked only over its first eight periods.
    for (const auto& c : cases) {
        StatLine line;
        readSavesByPeriod(c.value, line);
        for (std::size_t i = 0; i < c.saves.size(); ++i)
            EXPECT_EQ(line.stat[kGoalieSaveByPrd1 + static_cast<int>(i)], c.saves[i])
                << c.value << " period " << i + 1;
    }
}

struct Entry {
    std::string_view name;
    int value;
};
constexpr Entry kTable[] = {{"goalie", 1}, {"player", 2}, {"shots", 3}};
// findElement requires the table to be sorted by name, and the static_assert enforces that at
// compile time.
static_assert(sortedByName(kTable));

// Names match in any case; a name longer than any known one matches nothing, even when its
// start does.
TEST(XmlElementsTest, FindsByNameInAnyCase) {
    const struct {
        const char* name;
        int value;  // 0: none
    } cases[] = {
        {"Player", 2},  {"SHOTS", 3}, {"goalie", 1},
        {"goalies", 0}, {"", 0},      {"playerplayerplayerplayer", 0},
    };
    for (const auto& c : cases) {
        // LowerName lower-cases the query. A name too long for it finds nothing, even when its
        // start matches an entry.
        const Entry* found = findElement(kTable, LowerName(c.name));
        EXPECT_EQ(found != nullptr ? found->value : 0, c.value) << c.name;
    }
}

TEST(XmlElementsTest, AttributesArriveLowerCasedAndDecoded) {
    const XmlAttribute attributes[] = {
        {"Name", "Ann &amp; Bo"}, {"GP", "3"}, {"averyveryverylongname", "x"}};
    std::vector<std::pair<std::string, std::string>> seen;
    // The over-long attribute name is dropped rather than cut short, and the entity in the first
    // value arrives decoded.
    forEachAttribute(attributes, [&](std::string_view name, std::string_view value) {
        seen.emplace_back(name, value);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"name", "Ann & Bo"},
                                                                      {"gp", "3"}}));
}

}  // namespace
}  // namespace kelvo
