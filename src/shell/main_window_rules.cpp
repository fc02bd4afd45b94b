#include "main_window_rules.h"

#include <cstdint>
#include <fstream>

#include "text_utils.h"

namespace kelvo {

namespace {

bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

// The first line of a text file as a line reader splits it: ended by CR, LF or CR LF.
bool readFirstLine(const std::string& path, std::string& line) {
    std::ifstream in(path, std::ios::binary);
    char c;
    if (!in.get(c)) return false;
    line.clear();
    while (c != '\r' && c != '\n') {
        line += c;
        if (!in.get(c)) break;
    }
    return true;
}

}  // namespace

std::string trimField(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) ++begin;
    while (end > begin && isBlankOrControl(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string nextRunNumber(const std::string& stored) {
    return std::to_string(static_cast<int64_t>(toInt(stored)) + 1);
}

std::string browseInitialFolder(const std::string& text) {
    const std::size_t last = text.rfind('/');
    if (last == std::string::npos || last < 2) return text;
    return text.substr(0, last + 1);
}

bool isHttpAddress(const std::string& text) {
    return text.starts_with("http");
}

LookupResult resolveLookupFile(const std::string& lookupName) {
    LookupResult result;
    if (!fileExists(lookupName)) return result;
    std::string line;
    if (!readFirstLine(lookupName, line)) {
        result.status = LookupResult::Empty;
        return result;
    }
    result.status = LookupResult::Resolved;
    result.gameFile = line.starts_with('<') ? lookupName : line;
    return result;
}

}  // namespace kelvo
