/*
 * Text helpers for the readers and the page composer: trimming, padding and centring fixed-width
 * 8-bit texts, both in place and as std::string, reading decimals with clamping, decoding XML
 * references and turning line ends into CR LF. The in-place char* forms share trailingBlanksStart
 * with the string forms, and centerIn writes back what centered composes, so the two families
 * behave alike.
 */
#include "game/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace kelvo {

namespace {

// The length the text would have without its trailing spaces; only ' ' counts, not tabs.
std::size_t trailingBlanksStart(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return end;
}

// Space and the controls from tab to CR (9 to 13), the set std::isspace gives in the C locale.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

void rtrim(char* text) {
    if (text == nullptr) return;
    text[trailingBlanksStart(text)] = '\0';
}

bool isBlank(const char* text) {
    // A null text counts as blank, and so does an empty one.
    return text == nullptr || isBlank(std::string_view(text));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

void padRight(char* text, std::size_t width, char fill) {
    std::size_t length = std::strlen(text);
    while (length < width) text[length++] = fill;
    // A text already longer than width is cut at width by this terminator.
    text[width] = '\0';
}

void blankFill(char* text, std::size_t width) {
    std::memset(text, ' ', width);
    text[width] = '\0';
}

void centerIn(char* text, std::size_t width) {
    const std::string result = centered(text, width);
    // Copies the terminator too. text must have room for the result, which is the whole untrimmed
    // text when it does not fit.
    std::memcpy(text, result.c_str(), result.size() + 1);
}

void trimBoth(char* text) {
    // A null or all-space text is left as it is.
    if (isBlank(text)) return;
    std::size_t first = 0;
    while (text[first] == ' ') ++first;
    std::memmove(text, text + first, std::strlen(text + first) + 1);
    rtrim(text);
}

bool isAllZero(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

std::string rtrimmed(std::string_view text) {
    return std::string(text.substr(0, trailingBlanksStart(text)));
}

std::string paddedRight(std::string_view text, std::size_t width, char fill) {
    // Cut to width first, so the result is always exactly width characters.
    std::string result(text.substr(0, width));
    result.resize(width, fill);
    return result;
}

std::string centered(std::string_view text, std::size_t width) {
    const std::string_view trimmed = text.substr(0, trailingBlanksStart(text));
    // Too long to centre: the text comes back whole, trailing spaces included.
    if (trimmed.size() >= width) return std::string(text);
    // Only the left side is padded: "ab" in a width of 7 gets (7 - 2) / 2 = 2 spaces and is 4
    // characters long.
    std::string result((width - trimmed.size()) / 2, ' ');
    result += trimmed;
    return result;
}

std::size_t scanInt(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    int64_t magnitude = 0;
    // Clamping at 2^31 keeps the sum within 64 bits however many digits follow, and still lets
    // -2147483648 read exactly; a positive 2^31 is brought down to 2147483647 below.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    // White space or a sign with no digit after it reads nothing, and value keeps what the caller
    // set.
    if (i == digitsStart) return 0;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int32_t>(std::min<int64_t>(signedValue, kLimit - 1));
    return i;
}

int32_t toInt(std::string_view text) {
    int32_t value = 0;
    scanInt(text, value);
    return value;
}

namespace {

// The byte a complete reference ("&...;") stands for, or -1 when it is none we decode.
int referenceByte(std::string_view ref) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}};
    for (const auto& [name, byte] : kNamed)
        if (ref == name) return static_cast<unsigned char>(byte);
    // Anything shorter than "&#1;" cannot hold a number. Only a lowercase 'x' marks hex.
    if (ref.size() < 4 || ref[1] != '#') return -1;
    const bool hex = ref[2] == 'x';
    const std::string_view digits = ref.substr(hex ? 3 : 2, ref.size() - (hex ? 4 : 3));
    if (digits.empty()) return -1;
    int code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return -1;
        // Held at 256 so that long runs of digits cannot overflow; 256 and 0 are then rejected.
        code = std::min(code * (hex ? 16 : 10) + digit, 256);
    }
    return code >= 1 && code <= 255 ? code : -1;
}

}  // namespace

// Decoding a reference can form a new one with what stands before it ("&amp;lt;"), so the output
// is kept as a stack: the '&'s after its last ';' are the only places a reference can still start.
std::string decodeEntities(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::vector<std::size_t> openAmps;
    for (char c : text) {
        for (;;) {
            out += c;
            if (c == '&') openAmps.push_back(out.size() - 1);
            if (c != ';' || openAmps.empty()) break;
            // The ';' just appended closes the reference that starts at the last open '&'.
            const int byte = referenceByte(std::string_view(out).substr(openAmps.back()));
            if (byte < 0) {
                // Any earlier '&' would now have this ';' inside its reference, which none of the
                // decoded forms allow, so every open '&' is dropped.
                openAmps.clear();
                break;
            }
            out.resize(openAmps.back());
            openAmps.pop_back();
            // The decoded byte goes back through the loop: a decoded '&' opens a new reference and
            // a decoded ';' may close one. So "&amp;lt;" becomes "&lt;" and then "<".
            c = static_cast<char>(byte);
        }
    }
    return out;
}

std::size_t loneLineEnds(std::string_view text) {
    // Counted with whole-buffer searches: a game file of megabytes is mostly CR LF lines.
    const auto crs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    const auto lfs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t pairs = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        if (at > 0 && text[at - 1] == '\r') ++pairs;
    // Each pair removes one CR and one LF from the counts. "a\r\nb\rc\n" has 2 CRs, 2 LFs and 1
    // pair, so it has 2 lone ends.
    return (crs - pairs) + (lfs - pairs);
}

std::string_view asCrLfLines(std::string_view bytes, std::string& copy) {
    // A lone CR or LF each gains one byte; none means the text is already in its form.
    const std::size_t lone = loneLineEnds(bytes);
    if (lone == 0) return bytes;
    copy.clear();
    copy.reserve(bytes.size() + lone);
    adviseLargeBuffer(copy.data(), copy.capacity());
    // This is the exact final size: each lone end writes two bytes, and each pair stays at two.
    copy.resize(bytes.size() + lone);
    char* out = copy.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            *out++ = c;
            continue;
        }
        *out++ = '\r';
        *out++ = '\n';
        // A CR LF pair is written once and its LF is skipped.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    // The view points into copy, so copy must outlive it.
    return copy;
}

}  // namespace kelvo
