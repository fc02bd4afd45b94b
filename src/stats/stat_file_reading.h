#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/block_list.h"
#include "game/game_model.h"
#include "game/xml_elements.h"

namespace kelvo {

// A list of owned record copies over the block list: the season and career lists.
template <typename Record>
requires std::is_trivially_copyable_v<Record>
class RecordList {
public:
    RecordList() = default;
    // A copy holds records of its own: the web view's copy of the desktop's season and career
    // lists is read on other threads while the desktop reads the next files.
    RecordList(const RecordList& other) { append(other); }
    RecordList& operator=(const RecordList& other) {
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }
    RecordList(RecordList&&) noexcept = default;
    RecordList& operator=(RecordList&&) noexcept = default;
    ~RecordList() = default;

    void add(const Record& record) { blocks_.addBlock(&record, sizeof record); }
    std::size_t count() const { return blocks_.count(); }
    const Record& operator[](std::size_t i) const {
        return *std::launder(reinterpret_cast<const Record*>(blocks_.item(i)));
    }
    void clear() { blocks_.clear(); }

private:
    void append(const RecordList& other) {
        for (std::size_t i = 0; i < other.count(); ++i) add(other[i]);
    }

    BlockList blocks_;
};

// The file's lines, each followed by a carriage return and a line feed; nullopt when the file
// cannot be read.
std::optional<std::string> readLinesAsText(const std::string& path);

// Fills line from one of the statistics elements shared by the season and career files (shots,
// goaltype, cautions, misc, goalie); false when name is none of them.
bool readStatElement(const LowerName& name, XmlAttributes attributes, StatLine& line);

// combined := the game line plus the stored line in the summed fields; every other field zero.
void combineLines(const StatLine& gameLine, const StatLine& stored, StatLine& combined);

std::string nameKeyOf(const StatLine& line);

// combined := the game line plus the first stored line whose name gives the same match key as
// the game line's name; false, with combined untouched, when there is none.
template <typename List, typename LineOf>
bool combineByNameKey(const List& list, const StatLine& gameLine, LineOf lineOf,
                      StatLine& combined) {
    const std::string key = nameKeyOf(gameLine);
    for (std::size_t i = 0; i < list.count(); ++i) {
        const StatLine& stored = lineOf(list[i]);
        if (nameKeyOf(stored) != key) continue;
        combineLines(gameLine, stored, combined);
        return true;
    }
    return false;
}

}  // namespace kelvo
