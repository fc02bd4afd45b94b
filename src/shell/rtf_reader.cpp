/*
 * Reads RTF bytes in a single pass into a QTextDocument. run handles plain characters and braces,
 * readControl sends backslash escapes to controlSymbol or readControlWord, and controlWord routes
 * each word to character output, skipping, character formatting or paragraph formatting. Braces
 * push and pop GroupState on stack_, so formatting and skipping end with their group. Characters
 * gather in pending_ and are inserted with the current character format whenever the format or
 * group changes or a paragraph ends. paragraph_ is applied to each block as it ends, and finish
 * writes the rest and drops the empty block left by a trailing paragraph mark.
 */
#include "shell/rtf_reader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvo {

namespace {

// Groups whose content is not text: tables, pictures, document information, field codes.
const std::unordered_set<std::string_view> kSkippedDestinations = {
    "fonttbl",  "colortbl",     "stylesheet", "info",
    "pict",     "object",       "header",     "headerl",
    "headerr",  "headerf",      "footer",     "footerl",
    "footerr",  "footerf",      "listtable",  "listoverridetable",
    "rsidtbl",  "generator",    "themedata",  "datastore",
    "fldinst",  "latentstyles", "filetbl",    "revtbl",
    "footnote", "annotation",   "xmlnsdecls", "colorschememapping",
};

// Control words that stand for one character.
const std::unordered_map<std::string_view, char16_t> kCharacterWords = {
    {"tab", u'\t'},         {"line", u'\u2028'},      {"emdash", u'\u2014'},
    {"endash", u'\u2013'},  {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
    {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
    {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
};

// The ANSI code page of RTF files: Latin-1 with the printable characters of 0x80 to 0x9F.
QChar fromAnsi(unsigned char byte) {
    static const char16_t k80to9F[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The table is indexed by byte minus 0x80; any other byte maps to the code point with the same
    // value.
    return byte >= 0x80 && byte <= 0x9F ? QChar(k80to9F[byte - 0x80]) : QChar(byte);
}

// Returns -1 for a non-hex character; the \' handler then treats the escape as damaged.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII letters only, so bytes of 0x80 and above never start or extend a control word.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// RTF lengths are in twips; the document lays out in pixels at 96 dots per inch.
qreal twipsToPixels(int twips) {
    // 1440 twips to the inch over 96 pixels gives 15 twips a pixel, so \li720 indents 48 pixels.
    return twips / 15.0;
}

struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;
    // True inside a destination whose text is dropped, and in every group nested in it, because a
    // new group starts as a copy of its parent.
    bool skip = false;
    int unicodeSkip = 1;
};

class RtfReader {
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document) : in_(rtf), cursor_(&document) {}
    void run();

private:
    void readControl();
    void readControlWord();
    void controlSymbol(char symbol);
    void controlWord(std::string_view word, std::optional<int> param);
    bool characterWord(std::string_view word, std::optional<int> param);
    bool paragraphWord(std::string_view word, std::optional<int> param);
    void addChar(QChar c);
    void flushText();
    void endParagraph();
    void finish();
    QTextCharFormat charFormat() const;

    // A view into the caller's bytes, which must outlive the reader; readRtf's argument stays
    // alive for the whole run.
    QByteArrayView in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    GroupState state_;
    std::vector<GroupState> stack_;
    QTextBlockFormat paragraph_;
    QString pending_;
    int charsToSkip_ = 0;
};

void RtfReader::run() {
    while (pos_ < in_.size()) {
        // Line breaks and other bytes below 0x20 are dropped unless escaped; tab is the only one
        // kept.
        const char c = in_[pos_++];
        if (c == '\\') {
            readControl();
        } else if (c == '{') {
            flushText();
            charsToSkip_ = 0;
            // Pending text is flushed first so that it keeps the format of the group it was
            // written in.
            stack_.push_back(state_);
        } else if (c == '}') {
            flushText();
            charsToSkip_ = 0;
            // A stray "}" with nothing to close leaves the state unchanged.
            if (!stack_.empty()) {
                state_ = stack_.back();
                stack_.pop_back();
            }
        } else if (c == '\t') {
            addChar(u'\t');
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            addChar(fromAnsi(static_cast<unsigned char>(c)));
        }
    }
    finish();
}

void RtfReader::readControl() {
    // A backslash at the very end of the input is ignored.
    if (pos_ >= in_.size()) return;
    if (isLetter(in_[pos_])) {
        readControlWord();
    } else {
        controlSymbol(in_[pos_++]);
    }
}

void RtfReader::readControlWord() {
    const qsizetype start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
    const std::string_view word(in_.data() + start, static_cast<std::size_t>(pos_ - start));
    std::optional<int> param;
    // A minus counts only when a digit follows; otherwise it is left to be read as text.
    const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
    if (negative) ++pos_;
    if (pos_ < in_.size() && isDigit(in_[pos_])) {
        long long value = 0;
        // The value saturates at 2^31, so a long run of digits cannot overflow.
        for (; pos_ < in_.size() && isDigit(in_[pos_]); ++pos_)
            value = std::min(value * 10 + (in_[pos_] - '0'), 1LL << 31);
        // A negative value may reach -2^31, which fits; a positive one is cut to 2^31-1. For
        // example, "\fs99999999999" gives 2^31-1, which characterWord then limits to 1000.
        param = static_cast<int>(negative ? -value : std::min(value, (1LL << 31) - 1));
    }
    // A blank ends the word and belongs to it.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    controlWord(word, param);
}

void RtfReader::controlSymbol(char symbol) {
    switch (symbol) {
        case '\\':
        case '{':
        case '}':
            addChar(QChar(symbol));
            break;
        case '~':
            addChar(u'\u00A0');
            break;
        case '_':
            addChar(u'\u2011');
            break;
        case '*':
            // Ignorable destinations are by definition ones we do not know.
            state_.skip = true;
            break;
        case '\'': {
            const int high = pos_ < in_.size() ? hexDigit(in_[pos_]) : -1;
            const int low = pos_ + 1 < in_.size() ? hexDigit(in_[pos_ + 1]) : -1;
            // A \' without two hex digits is dropped, and the bytes after it are read as ordinary
            // text.
            if (high < 0 || low < 0) break;
            pos_ += 2;
            addChar(fromAnsi(static_cast<unsigned char>(high * 16 + low)));
            break;
        }
        case '\n':
        case '\r':
            // A backslash followed by a line break is a paragraph mark, the same as \par.
            endParagraph();
            break;
        default:  // "\-" optional hyphen and anything unknown
            break;
    }
}

void RtfReader::controlWord(std::string_view word, std::optional<int> param) {
    // The rest of the group is skipped, because skip is cleared only when the closing brace
    // restores the outer state.
    if (kSkippedDestinations.count(word)) {
        state_.skip = true;
    } else if (const auto found = kCharacterWords.find(word); found != kCharacterWords.end()) {
        addChar(QChar(found->second));
    } else if (word == "par") {
        endParagraph();
    } else if (word == "u" && param) {
        addChar(QChar(static_cast<char16_t>(*param < 0 ? *param + 65536 : *param)));
        // Hex escapes and plain characters each count as one of these fallback characters.
        charsToSkip_ = state_.unicodeSkip;
    } else if (word == "uc" && param) {
        // A negative count becomes 0.
        state_.unicodeSkip = std::max(0, *param);
    } else if (!characterWord(word, param)) {
        paragraphWord(word, param);
    }
}

bool RtfReader::characterWord(std::string_view word, std::optional<int> param) {
    // A word with no parameter or a non-zero one switches on: \b and \b1 set bold, \b0 clears it.
    const bool on = !param || *param != 0;
    if (word != "b" && word != "i" && word != "ul" && word != "ulnone" && word != "fs" &&
        word != "plain")
        return false;
    // Text so far is inserted with the old format before the state changes.
    flushText();
    if (word == "b") state_.bold = on;
    if (word == "i") state_.italic = on;
    if (word == "ul") state_.underline = on;
    if (word == "ulnone") state_.underline = false;
    // Damaged sizes stay within what a page can show.
    if (word == "fs") state_.halfPoints = param && *param > 0 ? std::min(*param, 1000) : 24;
    if (word == "plain") {
        state_.bold = state_.italic = state_.underline = false;
        state_.halfPoints = 24;
    }
    return true;
}

bool RtfReader::paragraphWord(std::string_view word, std::optional<int> param) {
    // A missing parameter counts as 0, so a bare \li clears the left margin.
    const int value = param.value_or(0);
    if (word == "pard") {
        // Resets paragraph formatting only; character formatting is left as it is.
        paragraph_ = QTextBlockFormat();
    } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                            Qt::AlignJustify};
        // The second letter's position in "lrcj" picks the alignment: "qc" gives 'c', index 2,
        // AlignHCenter.
        paragraph_.setAlignment(alignments[std::string_view("lrcj").find(word[1])]);
    } else if (word == "sb") {
        paragraph_.setTopMargin(twipsToPixels(value));
    } else if (word == "sa") {
        paragraph_.setBottomMargin(twipsToPixels(value));
    } else if (word == "li") {
        paragraph_.setLeftMargin(twipsToPixels(value));
    } else if (word == "ri") {
        paragraph_.setRightMargin(twipsToPixels(value));
    } else if (word == "fi") {
        paragraph_.setTextIndent(twipsToPixels(value));
    } else {
        return false;
    }
    return true;
}

void RtfReader::addChar(QChar c) {
    if (state_.skip) return;
    // Characters inside a skipped destination return earlier and do not use up this count.
    if (charsToSkip_ > 0) {
        --charsToSkip_;
        return;
    }
    pending_.append(c);
}

QTextCharFormat RtfReader::charFormat() const {
    QTextCharFormat format;
    format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state_.italic);
    format.setFontUnderline(state_.underline);
    // Half-points become points: \fs24 is 12 points.
    format.setFontPointSize(state_.halfPoints / 2.0);
    return format;
}

void RtfReader::flushText() {
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, charFormat());
    pending_.clear();
}

void RtfReader::endParagraph() {
    // A paragraph mark inside a skipped destination ends nothing.
    if (state_.skip) return;
    flushText();
    // The ending block takes the paragraph format in force at its mark; the new block starts with
    // that same format until a later word changes it.
    cursor_.setBlockFormat(paragraph_);
    cursor_.insertBlock(paragraph_, charFormat());
}

void RtfReader::finish() {
    flushText();
    // The last paragraph has no mark of its own, so it takes the current format here.
    cursor_.setBlockFormat(paragraph_);
    // The paragraph mark of the last paragraph opens no new one.
    if (cursor_.block().length() == 1 && cursor_.block().previous().isValid())
        cursor_.deletePreviousChar();
}

}  // namespace

void readRtf(const QByteArray& rtf, QTextDocument& document) {
    document.clear();
    RtfReader(rtf, document).run();
}

}  // namespace kelvo
