/*
 * Checks the helpers that find a game file's declared text encoding from its first bytes and turn
 * its bytes into UTF-8. declaredEncoding reads only the start of a document, and utf8Text takes
 * that result together with the text. Each table pairs an input with the encoding or the UTF-8 it
 * must give, and SCOPED_TRACE names the failing row.
 */
#include "pdf/text_encoding.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Only the encoding attribute inside the XML declaration counts. The same attribute on the root
// element, an unknown charset name, an unclosed quote or an empty start all give kUndeclared. A
// leading byte-order mark with no declaration gives kUtf8.
TEST(TextEncodingTest, DeclaredEncoding) {
    const struct {
        const char* start;
        TextEncoding encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><sogame>", TextEncoding::kLatin1},
        {"<?xml version='1.0' encoding='windows-1252'?>", TextEncoding::kWindows1252},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sogame>", TextEncoding::kUtf8},
        {"\xef\xbb\xbf<sogame>", TextEncoding::kUtf8},
        {"<?xml version=\"1.0\"?><sogame encoding=\"utf-8\">", TextEncoding::kUndeclared},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", TextEncoding::kUndeclared},
        {"<sogame generated=\"09/27/2025\">", TextEncoding::kUndeclared},
        {"<?xml version=\"1.0\" encoding=\"utf-8", TextEncoding::kUndeclared},
        {"", TextEncoding::kUndeclared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(declaredEncoding(c.start), c.encoding);
    }
}

// A byte the charset leaves undefined becomes '?', and so does a control character. A byte that
// breaks UTF-8 becomes U+FFFD. Undeclared text passes unchanged when it is valid UTF-8; otherwise
// it is read one byte per character, so 0xEB turns into the two bytes C3 AB.
TEST(TextEncodingTest, Utf8Text) {
    const struct {
        const char* name;
        std::string text;
        TextEncoding encoding;
        std::string utf8;
    } cases[] = {
        {"ASCII stays", "Ann Lee\t9\r\n", TextEncoding::kLatin1, "Ann Lee\t9\r\n"},
        {"Latin-1", "Zo\xeb", TextEncoding::kLatin1, "Zo\xc3\xab"},
        {"Latin-1 has no characters at 0x80", "\x80", TextEncoding::kLatin1, "?"},
        {"windows-1252 quotes and euro",
         "\x93"
         "a\x94 \x80",
         TextEncoding::kWindows1252,
         "\xe2\x80\x9c"
         "a\xe2\x80\x9d \xe2\x82\xac"},
        {"windows-1252's undefined byte", "\x81", TextEncoding::kWindows1252, "?"},
        {"UTF-8 passes", "Zo\xc3\xab \xe2\x82\xac", TextEncoding::kUtf8, "Zo\xc3\xab \xe2\x82\xac"},
        {"a stray byte in UTF-8", "Zo\xeb", TextEncoding::kUtf8, "Zo\xef\xbf\xbd"},
        {"a control character", std::string("a\x01z"), TextEncoding::kUtf8, "a?z"},
        {"undeclared valid UTF-8", "Zo\xc3\xab", TextEncoding::kUndeclared, "Zo\xc3\xab"},
        {"undeclared single bytes", "Zo\xeb", TextEncoding::kUndeclared, "Zo\xc3\xab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8Text(c.text, c.encoding), c.utf8);
    }
}

// The count is of characters, not bytes: Z, o, ë, space and € take 1+1+2+1+3 = 8 bytes but count
// as 5.
TEST(TextEncodingTest, Utf8LengthCountsCharacters) {
    EXPECT_EQ(utf8Length("Zo\xc3\xab \xe2\x82\xac"), 5u);
    EXPECT_EQ(utf8Length(""), 0u);
}

}  // namespace
}  // namespace kelvo
