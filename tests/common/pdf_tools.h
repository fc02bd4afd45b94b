#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo::test {

// What a poppler-utils command printed; empty when it could not run.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline bool havePdfTools() {
    return std::system("command -v pdftotext pdfinfo pdfimages >/dev/null 2>&1") == 0;
}

// The PDF's text as pdftotext -layout reads it (UTF-8).
inline std::string pdfLayoutText(const std::string& pdf) {
    return commandOutput("pdftotext -layout '" + pdf + "' -");
}

// One field of pdfinfo, such as "Pages" or "Page size", without its padding.
inline std::string pdfInfoField(const std::string& pdf, const std::string& field) {
    const std::string info = commandOutput("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find(field + ":");
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(' ', at + field.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

// One word of a sheet and where it stands, in points from the sheet's top left corner.
struct PdfWord {
    std::string text;
    double left = 0;
    double top = 0;
};

// The words of one sheet (from 1) in reading order, as pdftotext -bbox reads them.
inline std::vector<PdfWord> pdfWords(const std::string& pdf, int sheet) {
    const std::string n = std::to_string(sheet);
    const std::string html =
        commandOutput("pdftotext -bbox -f " + n + " -l " + n + " '" + pdf + "' -");
    const auto number = [&html](std::size_t from, const char* name) {
        const std::size_t at = html.find(std::string(name) + "=\"", from);
        return at == std::string::npos ? 0.0 : std::atof(html.c_str() + at + std::strlen(name) + 2);
    };
    std::vector<PdfWord> words;
    for (std::size_t at = html.find("<word "); at != std::string::npos;
         at = html.find("<word ", at + 1)) {
        const std::size_t text = html.find('>', at) + 1;
        words.push_back({html.substr(text, html.find("</word>", text) - text), number(at, "xMin"),
                         number(at, "yMin")});
    }
    return words;
}

// The model's Latin-1 bytes as the UTF-8 text pdftotext gives back.
inline std::string utf8FromLatin1(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xc0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return out;
}

// A line with its runs of blanks taken as one and none at either end: pdftotext's layout reading
// keeps the words and their order, and a single space between them.
inline std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c != ' ') {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The lines of text, each squeezed; a form feed (a new sheet) also ends a line.
inline std::vector<std::string> squeezedLines(std::string text) {
    for (char& c : text)
        if (c == '\f') c = '\n';  // a new sheet
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(squeezed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

}  // namespace kelvo::test
