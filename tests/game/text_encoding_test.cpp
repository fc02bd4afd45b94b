/*
 * Checks the encoding helpers for game files against tables of cases. declaredEncoding finds the
 * encoding that a file's start declares, and utf8Text converts the file's bytes to UTF-8 by that
 * encoding. Utf8AsSingleBytes turns UTF-8 into one byte per character and back again. Characters
 * outside ISO-8859-1 get borrowed bytes that are held in the Utf8AsSingleBytes object, so each
 * round trip calls utf8 on the same object that ran rewrite.
 */
#include "game/text_encoding.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Only the XML declaration counts. An encoding attribute on the root element, an unknown name, a
// declaration cut off inside its value, no declaration at all and empty text each give
// kUndeclared. The row that opens with three marker bytes and has no declaration expects kUtf8.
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

// Undefined single-byte codes and control characters become '?', while tab, CR and LF pass
// through. Under kUtf8 an invalid byte becomes the replacement character. Under kUndeclared, valid
// UTF-8 is kept and any other text is read byte by byte as ISO-8859-1.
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

// One byte a character, and back: what the pages' columns count in a UTF-8 game.
TEST(TextEncodingTest, Utf8AsSingleBytesRoundTrip) {
    const struct {
        const char* name;
        std::string utf8;
        std::string single;  // as the model holds it
        std::string back;    // as the pages are printed
    } cases[] = {
        {"ASCII stays", "Ann Lee\t9\r\n", "Ann Lee\t9\r\n", "Ann Lee\t9\r\n"},
        {"ISO-8859-1's characters",
         "Zo\xc3\xab \xc3\x87"
         "elik",
         "Zo\xeb \xc7"
         "elik",
         "Zo\xc3\xab \xc3\x87"
         "elik"},
        {"others borrow 0x80 on", "\xc5\x81 \xe2\x82\xac \xf0\x9f\x8f\x91 \xc5\x81",
         "\x80 \x81 \x82 \x80", "\xc5\x81 \xe2\x82\xac \xf0\x9f\x8f\x91 \xc5\x81"},
        {"a stray byte", "Zo\xeb", "Zo\x80", "Zo\xef\xbf\xbd"},
        {"a control character", std::string("a\x01z"), std::string("a\x01z"), "a?z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, so borrowed bytes start again from 0x80 in every case. A
        // character met again, like the last one in the third row, reuses the byte it was given
        // first.
        Utf8AsSingleBytes columns;
        std::string storage;
        EXPECT_EQ(columns.rewrite(c.utf8, storage), c.single);
        EXPECT_EQ(columns.utf8(c.single), c.back);
        EXPECT_FALSE(columns.overflowed());
    }
}

// Each of the 32 borrowed bytes is used once and the text still round-trips. A 33rd distinct
// character finds no byte left, so it becomes '?' and overflowed turns true.
TEST(TextEncodingTest, Utf8AsSingleBytesOverflowsPast32Others) {
    Utf8AsSingleBytes columns;
    std::string storage;
    std::string text;
    for (char32_t greek = 0x3b1; greek < 0x3b1 + 32; ++greek) {  // alpha to omega and on
        // Two-byte UTF-8 puts the top bits after 0xc0 and the low six bits after 0x80; for
        // example, 0x3b1 gives 0xce followed by 0xb1.
        text += static_cast<char>(0xc0 | (greek >> 6));
        text += static_cast<char>(0x80 | (greek & 0x3f));
    }
    EXPECT_EQ(columns.utf8(columns.rewrite(text, storage)), text);
    EXPECT_FALSE(columns.overflowed());
    EXPECT_EQ(columns.rewrite("\xd0\x96", storage), "?");  // a 33rd
    EXPECT_TRUE(columns.overflowed());
}

TEST(TextEncodingTest, Utf8LengthCountsCharacters) {
    // The first text is eight bytes long but holds five characters.
    EXPECT_EQ(utf8Length("Zo\xc3\xab \xe2\x82\xac"), 5u);
    EXPECT_EQ(utf8Length(""), 0u);
}

}  // namespace
}  // namespace kelvo
