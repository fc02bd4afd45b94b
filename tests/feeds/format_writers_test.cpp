/*
 * Checks the HTML, XML, CSV and JSON text writers against one table of awkward texts, where each
 * row gives the exact output expected from all four writers. A second test checks that
 * JsonWriter's chained calls put commas between object members and between array elements,
 * including around a nested empty object.
 */
#include "feeds/format_writers.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// One input text with the exact output each of the four writers must produce for it.
struct Case {
    const char* name;
    std::string_view text;
    const char* html;
    const char* xml;
    const char* csv;
    const char* json;
};

const Case kCases[] = {
    {"plain", "Ann Lee", "Ann Lee", "Ann Lee", "Ann Lee", "\"Ann Lee\""},
    {"script", "<script>", "&lt;script&gt;", "&lt;script&gt;", "<script>", "\"<script>\""},
    {"quotes", "say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;", "say &quot;hi&quot; &#39;x&#39;",
     "\"say \"\"hi\"\" 'x'\"", "\"say \\\"hi\\\" 'x'\""},
    {"ampersand", "A & B", "A &amp; B", "A &amp; B", "A & B", "\"A & B\""},
    {"comma", "Lee, Ann", "Lee, Ann", "Lee, Ann", "\"Lee, Ann\"", "\"Lee, Ann\""},
    {"line break", "a\r\nb", "a&#x0d;&#x0a;b", "a&#x0d;&#x0a;b", "\"a\r\nb\"",
     "\"a\\u000d\\u000ab\""},
    {"backslash", "a\\b", "a\\b", "a\\b", "a\\b", "\"a\\\\b\""},
    {"control", "a\x01z", "a&#x01;z", "az", "a\x01z", "\"a\\u0001z\""},
    {"latin-1", "M\xfcller", "M&#xfc;ller", "M&#xfc;ller", "M\xc3\xbcller", "\"M\\u00fcller\""},
    {"empty", "", "", "", "", "\"\""},
};

TEST(FormatWriters, EveryFormatEscapesEveryHostileText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string html, xml, csv;
        appendHtmlText(html, c.text);
        appendXmlText(xml, c.text);
        appendCsvField(csv, c.text);
        JsonWriter json;
        json.value(c.text);
        EXPECT_EQ(html, c.html);
        EXPECT_EQ(xml, c.xml);
        EXPECT_EQ(csv, c.csv);
        EXPECT_EQ(json.text(), c.json);
    }
}

TEST(FormatWriters, JsonWriterPutsCommasBetweenMembersAndElements) {
    JsonWriter json;
    json.beginObject().field("a", 1).field("b", true).key("c").beginArray();
    json.value("x").beginObject().endObject().value(-2).endArray().field("d", "y").endObject();
    // The expected text has no spaces, and the member after the closed array still gets its
    // leading comma.
    EXPECT_EQ(json.text(), R"({"a":1,"b":true,"c":["x",{},-2],"d":"y"})");
}

}  // namespace
}  // namespace kelvo
