/*
 * Checks the serve log's escaping and its line writer. logText keeps printable text and
 * well-formed multibyte sequences as they are, and writes each control byte or byte outside valid
 * UTF-8 as a backslash-x hex escape. ServeLog puts the program tag before each line and drops a
 * line that equals the one just written.
 */
#include "serve/serve_log.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ServeLogTest, ControlCharactersAndBytesThatAreNotUtf8AreEscaped) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"following /srv/games/cup.xml", "following /srv/games/cup.xml"},
        {"Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x8f\x91",
         "Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x8f\x91"},
        {"red\x1b[31m.xml", "red\\x1b[31m.xml"},
        {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\xc2\\x9b31m"},
        {"D\xfcsseldorf", "D\\xfcsseldorf"},
        {"cut\xe2\x82", "cut\\xe2\\x82"},
        {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
        {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
    };
    // The escape is per byte: a cut, overlong or surrogate sequence gets one escape for each of
    // its bytes, and the text around it stays as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(logText(c.text), c.logged);
    }
    EXPECT_TRUE(isUtf8Text("Z\xc3\xbcrich"));
    EXPECT_FALSE(isUtf8Text("D\xfcsseldorf"));
}

TEST(ServeLogTest, ALineIsWrittenEscapedAndNotTwiceInARow) {
    std::FILE* file = std::tmpfile();
    {
        // The log lives in its own block so that it is gone before the file is rewound and read
        // back.
        ServeLog log(file);
        log.line("game a\x1b.xml is gone");
        // This repeat is dropped because it equals the previous line; the third line differs in
        // its last word and so is written.
        log.line("game a\x1b.xml is gone");
        log.line("game a\x1b.xml is back");
    }
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(text, "kelvo-serve: game a\\x1b.xml is gone\nkelvo-serve: game a\\x1b.xml is back\n");
}

}  // namespace
}  // namespace kelvo
