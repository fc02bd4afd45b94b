#include "game/xml_scanner.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvo {

namespace {

enum CharClass : uint8_t {
    kSpace = 1,
    kNameStart = 2,
    kNameChar = 4,
};

constexpr std::array<uint8_t, 256> makeClassTable() {
    std::array<uint8_t, 256> table{};
    for (int c : {' ', '\t', '\r', '\n'}) table[c] = kSpace;
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        if (letter || c == '_' || c == ':') table[c] |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') table[c] |= kNameChar;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kClass = makeClassTable();

bool is(char c, CharClass cls) {
    return (kClass[static_cast<unsigned char>(c)] & cls) != 0;
}

// One pass over the text. Every position is passed a bounded number of times: a tag given up
// resumes right after the point where it failed, and a search that once ran to the end is not
// repeated, so the scan stays linear whatever the input.
class Scanner {
public:
    Scanner(std::string_view text, XmlEventHandler& handler)
        : p_(text.data()),
          end_(text.data() + text.size()),
          toldPassed_(text.data()),
          handler_(handler) {}

    void run() {
        while (p_ < end_) {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', end_ - p_));
            if (lt == nullptr) return;
            tellPassed(lt);
            p_ = lt + 1;
            if (p_ == end_) return;
            markup();
        }
    }

private:
    enum class Tag { kStart, kEmpty, kNone };

    // Nothing before the markup at lt is read again: every search runs forward from p_.
    void tellPassed(const char* lt) {
        if (static_cast<std::size_t>(lt - toldPassed_) < XmlEventHandler::kPassedStep) return;
        toldPassed_ = lt;
        handler_.passed(lt);
    }

    void markup() {
        const char c = *p_;
        if (c == '/') {
            ++p_;
            endTag();
        } else if (c == '?') {
            skipPast("?>");
        } else if (c == '!') {
            bang();
        } else if (is(c, kNameStart)) {
            startTag();
        }
        // Anything else is a stray '<' in character data.
    }

    void bang() {
        if (startsWith("!--")) {
            skipPast("-->");
        } else if (startsWith("![CDATA[")) {
            skipPast("]]>");
        } else {
            declaration();
        }
    }

    bool startsWith(std::string_view s) const {
        return static_cast<std::size_t>(end_ - p_) >= s.size() &&
               std::memcmp(p_, s.data(), s.size()) == 0;
    }

    // An unterminated comment, instruction or CDATA section holds the rest of the text.
    void skipPast(std::string_view terminator) {
        const std::string_view rest(p_, end_ - p_);
        const std::size_t at = rest.find(terminator);
        p_ = at == std::string_view::npos ? end_ : p_ + at + terminator.size();
    }

    // <!DOCTYPE ...> and other declarations, with an internal subset in brackets.
    void declaration() {
        int depth = 0;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"' || c == '\'') {
                const char* close = findQuote(p_ + 1, c);
                p_ = close != nullptr ? close + 1 : p_ + 1;
            } else if (c == '<' && startsWith("<!--")) {
                skipPast("-->");
            } else {
                ++p_;
                if (c == '[')
                    ++depth;
                else if (c == ']' && depth > 0)
                    --depth;
                else if (c == '>' && depth == 0)
                    return;
            }
        }
    }

    void endTag() {
        const std::string_view name = readName();
        while (p_ < end_ && *p_ != '>' && *p_ != '<') ++p_;
        if (p_ == end_ || *p_ == '<') return;  // cut off, or given up at a new tag
        ++p_;
        if (!name.empty()) handler_.endElement(name);
    }

    void startTag() {
        const std::string_view name = readName();
        attributes_.clear();
        const Tag tag = readAttributes();
        if (tag == Tag::kStart) handler_.beginElement(name, attributes_);
        if (tag == Tag::kEmpty) handler_.emptyElement(name, attributes_);
    }

    // Reads up to the tag's closing '>'; kNone when the tag is cut off or given up.
    Tag readAttributes() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == '>') {
                ++p_;
                return Tag::kStart;
            }
            if (c == '/' && p_ + 1 < end_ && p_[1] == '>') {
                p_ += 2;
                return Tag::kEmpty;
            }
            if (c == '<') return Tag::kNone;  // a new tag begins: this one was never closed
            if (is(c, kNameStart)) {
                if (!readAttribute()) return Tag::kNone;
            } else {
                ++p_;  // white space, or a stray character inside the tag
            }
        }
        return Tag::kNone;
    }

    // False when a quoted value has no closing quote: the scan resumes after the opening quote.
    bool readAttribute() {
        XmlAttribute attribute{readName(), {}};
        skipSpace();
        if (p_ < end_ && *p_ == '=') {
            ++p_;
            skipSpace();
            if (p_ < end_ && (*p_ == '"' || *p_ == '\'')) {
                const char* close = findQuote(p_ + 1, *p_);
                ++p_;
                if (close == nullptr) return false;
                attribute.value = std::string_view(p_, close - p_);
                p_ = close + 1;
            } else {
                attribute.value = readUnquoted();
            }
        }
        attributes_.push_back(attribute);
        return true;
    }

    std::string_view readUnquoted() {
        const char* start = p_;
        while (p_ < end_ && !is(*p_, kSpace) && *p_ != '>' && *p_ != '<' &&
               !(*p_ == '/' && p_ + 1 < end_ && p_[1] == '>'))
            ++p_;
        return std::string_view(start, p_ - start);
    }

    std::string_view readName() {
        const char* start = p_;
        while (p_ < end_ && is(*p_, kNameChar)) ++p_;
        return std::string_view(start, p_ - start);
    }

    void skipSpace() {
        while (p_ < end_ && is(*p_, kSpace)) ++p_;
    }

    const char* findQuote(const char* from, char quote) {
        const char*& noneFrom = quote == '"' ? noDoubleFrom_ : noSingleFrom_;
        if (noneFrom != nullptr && from >= noneFrom) return nullptr;
        const char* at = static_cast<const char*>(std::memchr(from, quote, end_ - from));
        if (at == nullptr) noneFrom = from;
        return at;
    }

    const char* p_;
    const char* end_;
    const char* toldPassed_;
    XmlEventHandler& handler_;
    std::vector<XmlAttribute> attributes_;
    const char* noDoubleFrom_ = nullptr;
    const char* noSingleFrom_ = nullptr;
};

}  // namespace

void scanXml(std::string_view text, XmlEventHandler& handler) {
    Scanner(text, handler).run();
}

}  // namespace kelvo
