/*
 * Tests readRtf, which fills a QTextDocument from RTF bytes, by comparing plain text, block
 * counts, block formats and character formats with expected values. The runs helper turns a
 * document into one compact string of formatting runs, so a single comparison covers bold, italic,
 * underline and size together. The cases cover paragraphs and line breaks, escapes and Unicode,
 * group-scoped formatting, skipped destinations, paragraph margins, damaged input, reading twice
 * into one document, and the shipped help files.
 */
#include "shell/rtf_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kelvo {
namespace {

// Returns the document's address so a check can chain toPlainText or runs straight onto the read.
QTextDocument* read(const QByteArray& rtf, QTextDocument& document) {
    readRtf(rtf, document);
    return &document;
}

// The document as runs of equal formatting: "text" plain 12 points, "text[BIU 10]" otherwise.
QString runs(const QTextDocument& document) {
    QStringList out;
    QString lastStyle;
    // Blocks are joined by "|"; inside a block each fragment gets a style string built from bold,
    // italic, underline and a size other than 12.
    for (auto block = document.begin(); block != document.end(); block = block.next()) {
        if (block != document.begin()) out << "|";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto format = it.fragment().charFormat();
            QString style;
            if (format.fontWeight() == QFont::Bold) style += "B";
            if (format.fontItalic()) style += "I";
            if (format.fontUnderline()) style += "U";
            // A 10-point size appends " 10", so bold at 10 points becomes "B 10" once the leading
            // space is trimmed below.
            if (format.fontPointSize() != 12) style += QString(" %1").arg(format.fontPointSize());
            const QString text = it.fragment().text();
            // A fragment styled like the one before it in the same block is merged by inserting
            // its text before that entry's '['; an entry that would follow "|" never merges, so
            // runs never cross blocks.
            if (!out.isEmpty() && out.back() != "|" && style == lastStyle) {
                out.back().insert(out.back().indexOf('['), text);
            } else {
                out << text + "[" + style.trimmed() + "]";
            }
            lastStyle = style;
        }
    }
    // Plain 12-point runs end in "[]", which is removed here: "i[]j[U]k[]" becomes "ij[U]k".
    return out.join("").replace("[]", "");
}

TEST(RtfReaderTest, ParagraphsAndLineBreaks) {
    struct Case {
        const char* rtf;
        QString plain;
    };
    const Case cases[] = {
        {R"({\rtf1 Hello\par World})", "Hello\nWorld"},
        {R"({\rtf1 One\par\par Three\par})", "One\n\nThree"},
        {"{\\rtf1 Hel\r\nlo}", "Hello"},  // line ends in the source are not text
        {"{\\rtf1 a\\\nb}", "a\nb"},      // backslash and line end: a paragraph
        {R"({\rtf1\pard Title\par\pard Body})", "Title\nBody"},
        {R"({\rtf1 })", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument document;
        EXPECT_EQ(read(c.rtf, document)->toPlainText(), c.plain);
    }
    // \line stays inside the paragraph as a line separator character, while \par starts a new
    // block, so this input gives two blocks.
    QTextDocument document;
    read(R"({\rtf1 a\line b\par c})", document);
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().text(), QString("a") + QChar::LineSeparator + "b");
}

TEST(RtfReaderTest, TextEscapes) {
    struct Case {
        const char* rtf;
        QString text;
    };
    const Case cases[] = {
        {R"(C:\\kelvo)", R"(C:\kelvo)"},
        {R"(\{braces\})", "{braces}"},
        {R"(caf\'e9 \'c9T\'c9)", QStringLiteral("café ÉTÉ")},
        {R"(\'93quoted\'94 \'96 \'80)", QStringLiteral("“quoted” – €")},
        {R"(a\~b)", QStringLiteral("a\u00A0b")},
        {R"(a\tab b)", "a\tb"},
        {R"(\u8364?5)", QStringLiteral("€5")},  // the fallback character is skipped
        {R"(\uc0\u8364 5)", QStringLiteral("€5")},
        {R"(\u-3937?x)", QString(QChar(0xF09F)) + "x"},
        {R"(\uc2\u8364\'80\'80y)", QStringLiteral("€y")},
        {R"(co\-op)", "coop"},
        {R"(\emdash \lquote x\rquote \bullet )", QStringLiteral("—‘x’•")},
        {R"(\'4)", "4"},  // a cut escape is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument document;
        // Each snippet is wrapped in a minimal RTF group, and only the first block's text is
        // compared.
        read(QByteArray("{\\rtf1 ") + c.rtf + "}", document);
        EXPECT_EQ(document.firstBlock().text(), c.text);
    }
}

TEST(RtfReaderTest, BoldItalicUnderlineAndSizesFollowTheGroups) {
    QTextDocument document;
    read(
        R"({\rtf1\fs20 a{\b b{\i c}d}e\b f\b0 g\i\fs40 h\plain i\ul j\ulnone k\par {\fs32\b Head}\par x})",
        document);
    EXPECT_EQ(runs(document),
              "a[10]b[B 10]c[BI 10]d[B 10]e[10]f[B 10]g[10]h[I 20]ij[U]k|Head[B 16]|x");
}

// Font, colour and style tables, info, \* destinations with their nested groups, and the field
// instruction all drop out, while the field result shows. Of the two spaces before "link", the
// first ends the control word, which gives "Shown text link.".
TEST(RtfReaderTest, TablesDestinationsAndUnknownWordsAreSkipped) {
    const char* rtf =
        R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
        R"({\f1\fmodern Courier New;}}{\colortbl ;\red0\green0\blue128;})"
        R"({\*\generator Some Writer 1.0;}{\stylesheet{\s0 Normal;}})"
        R"({\info{\title Not shown}{\author Nobody}})"
        R"(\viewkind4\uc1\pard\sa200\sl276\slmult1\f0\cf1\lang1033 Shown )"
        R"({\*\unknowndestination hidden {\b nested hidden}}text)"
        R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt  link}}.\par})";
    QTextDocument document;
    EXPECT_EQ(read(rtf, document)->toPlainText(), "Shown text link.");
}

TEST(RtfReaderTest, ParagraphFormats) {
    QTextDocument document;
    // Twip values are divided by 15 here: \sb60 gives 4, \sa120 gives 8, \li720 gives 48 and
    // \fi-360 gives -24. Each \pard resets, so Body is neither centred nor indented.
    read(R"({\rtf1\pard\qc\sb60\sa120 Title\par\pard\li720\fi-360 Item\par\pard Body})", document);
    const auto title = document.findBlockByNumber(0).blockFormat();
    const auto item = document.findBlockByNumber(1).blockFormat();
    const auto body = document.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(title.topMargin(), 4);
    EXPECT_DOUBLE_EQ(title.bottomMargin(), 8);
    EXPECT_DOUBLE_EQ(item.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(item.textIndent(), -24);
    EXPECT_NE(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(body.leftMargin(), 0);
}

// Unclosed groups keep their text and formatting, while stray closing braces, a trailing backslash
// and a NUL byte are dropped. Input without a header reads as plain text. A huge \fs becomes 500
// points, \fs-4 leaves y at 12, and a huge \b argument counts as on.
TEST(RtfReaderTest, DamagedInputGivesWhatCanBeRead) {
    struct Case {
        QByteArray rtf;
        QString runs;
    };
    const Case cases[] = {
        {R"({\rtf1 {\b x)", "x[B]"},
        {"}}}a{", "a"},
        {"", ""},
        {"plain words", "plain words"},
        {R"({\rtf1 end\)", "end"},
        {R"({\rtf1\fs99999999999 big\fs-4 \b99999999999999 y})", "big[500]y[B]"},
        {QByteArray("{\\rtf1 a\0b}", 11), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.toStdString());
        QTextDocument document;
        EXPECT_EQ(runs(*read(c.rtf, document)), c.runs);
    }
}

// A second read replaces the earlier content instead of appending to it.
TEST(RtfReaderTest, ReadingReplacesThePreviousDocument) {
    QTextDocument document;
    read(R"({\rtf1 First\par document})", document);
    read(R"({\rtf1 Second})", document);
    EXPECT_EQ(document.toPlainText(), "Second");
}

TEST(RtfReaderTest, ShippedHelpDocumentsReadAsText) {
    struct Case {
        const char* file;
        QStringList mentions;
    };
    const Case cases[] = {
        {"hsetup.rtf", {"Kelvo", "cmake --install", "-v", "http", "@", "Season", "Career"}},
        {"hviewer.rtf",
         {"General info", "Summary", "Team stats", "Home stats", "Visitor stats", "Play-by-play",
          "Scores/Cautions", "Pause", "Colors", "ovraso.ini", "[Controls]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // KELVO_SOURCE_DIR is a compile-time path to the source tree, so the files are read where
        // they are kept.
        QFile file(QString(KELVO_SOURCE_DIR) + "/data/" + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        read(file.readAll(), document);
        const QString text = document.toPlainText();
        for (const auto& words : c.mentions)
            EXPECT_TRUE(text.contains(words)) << words.toStdString();
        // Every control word and group was understood: none shows as text.
        EXPECT_FALSE(text.contains('\\'));
        EXPECT_FALSE(text.contains('{'));
        // Each help file must give more than 20 paragraphs and at least one bold run, which shows
        // that structure and formatting survived.
        EXPECT_GT(document.blockCount(), 20);
        EXPECT_TRUE(runs(document).contains("[B"));
    }
}

}  // namespace
}  // namespace kelvo
