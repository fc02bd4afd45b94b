#pragma once

#include <QByteArray>

class QTextDocument;

namespace kelvo {

// Replaces the content of document with the text of an RTF document, in the subset our help
// documents use: paragraphs and line breaks, bold, italic, underline, font sizes, alignment,
// paragraph spacing and indents, and the text escapes. Tables such as the font and colour tables,
// "\*" destinations and unknown control words are skipped; damaged input never stops the reader.
void readRtf(const QByteArray& rtf, QTextDocument& document);

}  // namespace kelvo
