/*
 * Supplies the benchmarks with the two game paths, each file's cached bytes and one temporary
 * work-copy path, each held in a static made on first call.
 */
#include "bench_data.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace kelvo::bench {

namespace {

class WorkCopyFile {
public:
    WorkCopyFile() {
        std::string name = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
        // mkstemp rewrites the XXXXXX of name in place into a unique suffix and creates the file;
        // only the name is kept.
        const int fd = mkstemp(name.data());
        if (fd >= 0) close(fd);
        path_ = name;
    }
    ~WorkCopyFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& sampleGamePath() {
    static const std::string path = KELVO_SAMPLE_GAME;
    return path;
}

const std::string& largeGamePath() {
    static const std::string path = KELVO_LARGE_GAME;
    return path;
}

const std::string& fileBytes(const std::string& path) {
    static std::map<std::string, std::string> files;
    auto found = files.find(path);
    if (found == files.end()) {
        std::ifstream in(path, std::ios::binary);
        // An unreadable path is stored too, as empty bytes, and later calls return them.
        found = files.emplace(path, std::string(std::istreambuf_iterator<char>(in), {})).first;
    }
    return found->second;
}

const std::string& benchWorkCopyPath() {
    static const WorkCopyFile file;
    return file.path();
}

}  // namespace kelvo::bench
