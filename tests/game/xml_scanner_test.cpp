/*
 * Tests scanXml, which walks XML text and reports each start, end and empty element with its
 * attributes to an XmlEventHandler. EventLog records each call as one line, so a whole scan
 * compares as a list of strings. Values pass as written, without entity decoding. Declarations,
 * comments, DOCTYPE and character data give no events, and malformed or cut-off tags are dropped.
 * The last tests check that huge or broken input still finishes, and that bytes reported through
 * passed are never read again.
 */
#include "game/xml_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Writes each event as one line: "B name a=v b=w", "E name" or "M name ..." (empty element).
class EventLog : public XmlEventHandler {
public:
    // One entry per event, in the order the scanner reported them.
    std::vector<std::string> lines;

    void beginElement(std::string_view name, XmlAttributes attributes) override {
        add('B', name, attributes);
    }
    void endElement(std::string_view name) override { add('E', name, {}); }
    void emptyElement(std::string_view name, XmlAttributes attributes) override {
        add('M', name, attributes);
    }

private:
    // A value is written as given, so an attribute without a value shows as name=.
    void add(char kind, std::string_view name, XmlAttributes attributes) {
        std::string line = std::string(1, kind) + " " + std::string(name);
        for (const XmlAttribute& a : attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        lines.push_back(line);
    }
};

std::vector<std::string> scan(std::string_view text) {
    EventLog log;
    scanXml(text, log);
    return log.lines;
}

using Lines = std::vector<std::string>;

TEST(XmlScanner, Events) {
    struct Case {
        const char* name;
        std::string text;
        Lines events;
    };
    // The scanner checks no nesting and reports end tags as it meets them. It drops a tag it
    // cannot close with '>' (because of an unterminated quote or a new '<') and carries on at the
    // next tag. Unquoted values end at a blank, '/' or '>'.
    const Case cases[] = {
        {"nested tags and both quote styles",
         "<sogame>\r\n <Venue date=\"9/1/2024\" Location='North Field'>\r\n"
         "  <official title=\"Referee\" name=\"Kim Moe\"/>\r\n </Venue>\r\n</sogame>",
         {"B sogame", "B Venue date=9/1/2024 Location=North Field",
          "M official title=Referee name=Kim Moe", "E Venue", "E sogame"}},
        {"values as written",
         "<play text='A &amp; B &#39;' q='say \"hi\"'/>",
         {"M play text=A &amp; B &#39; q=say \"hi\""}},
        {"> and line ends inside values",
         "<play text=\"a > b\r\nc\" clock='1:00'>",
         {"B play text=a > b\r\nc clock=1:00"}},
        {"white space around = and before />", "<a  b = \"1\"\tc\r\n=\n'2' />", {"M a b=1 c=2"}},
        {"declaration, instruction, comment",
         "<?xml version=\"1.0\"?><?pi <x/> ?><!-- <y/> --><a/>",
         {"M a"}},
        {"DOCTYPE with internal subset",
         "<!DOCTYPE r [<!ENTITY a \"x>y\"><!-- ] > --><!ELEMENT r ANY>]><r x='&a;'/>",
         {"M r x=&a;"}},
        {"no entity is expanded",
         "<!DOCTYPE r [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><r>&b;</r>",
         {"B r", "E r"}},
        {"CDATA and character data", "<a>x > y<![CDATA[<b/>]]>z</a>", {"B a", "E a"}},
        {"8-bit bytes pass through", "<p name='Jos\xE9'/>", {"M p name=Jos\xE9"}},
        {"name characters", "<a:b-c.d_1 x_y.z-w:v='1'/>", {"M a:b-c.d_1 x_y.z-w:v=1"}},
        {"stray < and &", "<a>1 < 2 & 3 <= 4 <</a>", {"B a", "E a"}},
        {"mismatched end tags", "<a><b></a></b></c>", {"B a", "B b", "E a", "E b", "E c"}},
        {"unquoted values", "<a b=1 c=two d=x/>", {"M a b=1 c=two d=x"}},
        {"unquoted value before >", "<a b=1>", {"B a b=1"}},
        {"attribute without value", "<goalie loss win=''>", {"B goalie loss= win="}},
        {"stray characters in a tag", "<a ! b='1' \"=2 / c='3'>", {"B a b=1 c=3"}},
        {"unterminated value", "<a b=\"1><c/>", {"M c"}},
        {"tag not closed before the next", "<a b='1' <c/><d x='2'", {"M c"}},
        {"end tag not closed before the next", "</a <b/>", {"M b"}},
        {"end tag with blanks", "<a></a  >", {"B a", "E a"}},
        {"empty names give nothing", "</><>< a/>", {}},
        {"unterminated comment holds the rest", "<a/><!-- <b/>", {"M a"}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scan(c.text), c.events);
    }
}

TEST(XmlScanner, CutOffTextGivesTheCompleteTagsOnly) {
    // Each '>' here closes exactly one tag that yields an event.
    const std::string text =
        "<sogame><venue date=\"9/1\" loc='a/b'/><team vh=\"H\"><player uni=\"7\" name=\"Ann Lee\">"
        "<shots g=\"1\"/></player></team><plays><play text=\"Goal\"/></plays></sogame>";
    // The events of the whole text, against which each prefix is compared.
    const Lines all = scan(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string_view prefix(text.data(), cut);
        // Each '>' closes one tag that yields an event, so the count of '>' in a prefix is how
        // many events it must give. A tag cut before its '>' gives none.
        const auto complete =
            static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '>'));
        const Lines got = scan(prefix);
        ASSERT_EQ(got, Lines(all.begin(), all.begin() + complete));
    }
}

TEST(XmlScanner, HostileInputsFinish) {
    // Each of these inputs must finish and give no event: 40000 unclosed quotes, 200000 '<', and a
    // DOCTYPE opening 100000 brackets with an unclosed quote.
    const std::string unclosedQuotes = [] {
        std::string s;
        for (int i = 0; i < 40000; ++i) s += "<a b=\"";
        return s;
    }();
    const std::string openTags(200000, '<');
    const std::string deepDoctype = "<!DOCTYPE [" + std::string(100000, '[') + "'";
    const std::string manyAttributes = "<a" + [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += " x='1'";
        return s;
    }() + "/>";
    EXPECT_TRUE(scan(unclosedQuotes).empty());
    EXPECT_TRUE(scan(openTags).empty());
    EXPECT_TRUE(scan(deepDoctype).empty());
    const Lines many = scan(manyAttributes);
    ASSERT_EQ(many.size(), 1u);
    // "M a" is 3 characters, and each " x=1" adds 4 more.
    EXPECT_EQ(many[0].size(), 3u + 20000u * 4u);
}

// A handler that spoils the bytes it is told were passed: the scan must never read them again.
class SpoilingLog : public EventLog {
public:
    explicit SpoilingLog(std::string& text) : text_(text) {}
    std::vector<std::size_t> told;

    // Overwrites everything before the reported position with '"', so a scan that went back would
    // meet quotes and give different events.
    void passed(const char* position) override {
        const auto at = static_cast<std::size_t>(position - text_.data());
        told.push_back(at);
        std::fill(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '"');
    }

private:
    // The text being scanned, held by reference, so it must outlive the log.
    std::string& text_;
};

TEST(XmlScanner, PassedBytesAreNeverReadAgain) {
    // Values, comments and unclosed quotes long enough to reach across the points told.
    std::string text = "<sogame>";
    for (int i = 0; i < 12; ++i) {
        text += "<play n='" + std::to_string(i) + "' text=\"" + std::string(300000, 'x') + "\"/>";
        text += "<!-- " + std::string(200000, '<') + " -->";
        text += "<a b=\"" + std::string(150000, 'y') + "'>";
    }
    text += "</sogame>";
    // The clean scan is taken before the log starts spoiling the same string.
    const Lines expected = scan(text);
    ASSERT_GT(expected.size(), 12u);
    SpoilingLog log(text);
    scanXml(text, log);
    EXPECT_EQ(log.lines, expected);
    ASSERT_GT(log.told.size(), 3u);
    for (std::size_t i = 0; i < log.told.size(); ++i) {
        // The first gap is measured from the start of the text.
        const std::size_t before = i == 0 ? 0 : log.told[i - 1];
        EXPECT_GE(log.told[i] - before, XmlEventHandler::kPassedStep);
    }
}

}  // namespace
}  // namespace kelvo
