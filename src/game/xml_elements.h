#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "game/text_utils.h"
#include "game/xml_scanner.h"

// How the readers of game, season and career files turn scanned elements into calls: names match
// without regard to case, each reader keeps a table of the elements it knows, sorted by name, and
// attribute values reach it with their references decoded.
namespace kelvo {

// An element or attribute name in lower case, held in place; a name longer than any the readers
// know matches nothing and is never copied.
class LowerName {
public:
    static constexpr std::size_t kLongest = 15;

    explicit LowerName(std::string_view name) {
        if (name.size() > kLongest) return;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char ch = name[i];
            buffer_[i] = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        size_ = name.size();
        known_ = true;
    }
    LowerName(const LowerName&) = delete;
    LowerName& operator=(const LowerName&) = delete;

    // False for a name too long to be known.
    bool known() const { return known_; }
    std::string_view view() const { return {buffer_, size_}; }
    bool operator==(std::string_view other) const { return known_ && view() == other; }

private:
    char buffer_[kLongest] = {};
    std::size_t size_ = 0;
    bool known_ = false;
};

template <typename Entry, std::size_t N>
constexpr bool sortedByName(const Entry (&table)[N]) {
    return std::ranges::is_sorted(table, {}, &Entry::name);
}

// The entry of a table sorted by name (see sortedByName) for a lower-case name, or nullptr.
template <typename Entry, std::size_t N>
const Entry* findElement(const Entry (&table)[N], const LowerName& name) {
    if (!name.known()) return nullptr;
    const Entry* it = std::ranges::lower_bound(table, name.view(), {}, &Entry::name);
    return it != std::end(table) && it->name == name.view() ? it : nullptr;
}

// Calls visit(lowerName, value) for each attribute in document order, the value with its
// references decoded; attributes whose names are too long to be known are passed by.
template <typename Visit>
void forEachAttribute(XmlAttributes attributes, Visit&& visit) {
    for (const XmlAttribute& attribute : attributes) {
        const LowerName name(attribute.name);
        if (!name.known()) continue;
        // Most values hold no reference: those are passed as they stand, uncopied.
        if (attribute.value.find('&') == std::string_view::npos) {
            visit(name.view(), attribute.value);
        } else {
            const std::string decoded = decodeEntities(attribute.value);
            visit(name.view(), std::string_view(decoded));
        }
    }
}

// A reader that acts on start tags and a few end tags: an empty element is its start tag alone.
class ElementReader : public XmlEventHandler {
public:
    void emptyElement(std::string_view name, XmlAttributes attributes) final {
        beginElement(name, attributes);
    }
};

// A reader's element that one member function handles with the element's attributes.
template <typename Reader>
struct ElementHandler {
    std::string_view name;
    void (Reader::*handle)(XmlAttributes);
};

// Calls the member that table names for the element; false when it names none.
template <typename Reader, std::size_t N>
bool dispatchElement(const ElementHandler<Reader> (&table)[N], Reader& reader,
                     const LowerName& name, XmlAttributes attributes) {
    const ElementHandler<Reader>* entry = findElement(table, name);
    if (entry == nullptr) return false;
    (reader.*entry->handle)(attributes);
    return true;
}

}  // namespace kelvo
