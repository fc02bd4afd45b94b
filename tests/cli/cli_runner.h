#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace kelvo::test {

inline const std::string kSourceDir = KELVO_SOURCE_DIR;
inline const std::string kSampleGame = kSourceDir + "/samples/sogame.xml";

struct CliResult {
    std::string out;
    std::string err;
    int status = -1;  // the exit status; -1 when the program did not exit normally
};

// Runs kelvo-text with args in the directory cwd, with TMPDIR set to tmpDir; stdout and stderr go
// to files beside them, so large outputs never block.
inline CliResult runCli(const std::vector<std::string>& args, const TempDir& cwd,
                        const TempDir& tmpDir) {
    TempDir capture;
    const std::string outPath = capture.file("out");
    const std::string errPath = capture.file("err");
    ChildProcess child(
        {KELVO_TEXT_EXE, args, cwd.path().string(), tmpDir.path().string(), outPath, errPath});
    CliResult result;
    result.status = child.waitFor(std::chrono::minutes(2));
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

// The same in scratch directories of its own.
inline CliResult runCli(const std::vector<std::string>& args) {
    TempDir cwd;
    TempDir tmp;
    return runCli(args, cwd, tmp);
}

// The lines of a text, without their newlines.
inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of one page of kelvo-text's output, from its "== NAME ==" line up to the next page.
inline std::vector<std::string> pageLines(std::string_view output, std::string_view name) {
    std::vector<std::string> page;
    bool inside = false;
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("== ", 0) == 0 && line.size() > 6 && line.substr(line.size() - 3) == " ==") {
            if (inside) break;
            inside = line == "== " + std::string(name) + " ==";
            continue;
        }
        if (inside) page.push_back(line);
    }
    return page;
}

}  // namespace kelvo::test
