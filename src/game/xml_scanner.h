#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kelvo {

// One attribute as written: name and value undecoded, the value without its quotes.
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};
using XmlAttributes = std::span<const XmlAttribute>;

// Receives the element events of a scan, in document order.
class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    virtual void beginElement(std::string_view name, XmlAttributes attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void emptyElement(std::string_view name, XmlAttributes attributes) = 0;
    // The scan reads nothing before position again and hands out no more views into it: an
    // owner of the text may give those bytes back. Told at most once in kPassedStep bytes.
    virtual void passed(const char* position) { (void)position; }

    static constexpr std::size_t kPassedStep = 256 * 1024;
};

// Scans an 8-bit XML text and reports its start, end and empty-element tags. It never stops at an
// error: a text cut off anywhere yields the events of its complete tags; no entity is expanded.
void scanXml(std::string_view text, XmlEventHandler& handler);

}  // namespace kelvo
