#include "files/file_system.h"

#include <filesystem>
#include <random>

namespace kelvo {

std::string createTemporaryFile(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::random_device seed;
    std::mt19937 pick(seed());
    // Never a name someone else holds: created exclusively, another name tried when taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(prefix) + std::to_string(currentProcessId()) + "-" +
                                 std::to_string(pick() % 1'000'000);
        const std::string path = (folder / name).string();
        if (createFileExclusive(path)) return path;
    }
    return {};
}

ReadResult readWholeFile(const std::string& path, std::string& bytes, std::string* reason,
                         std::int64_t limit) {
    bytes.clear();
    InputFile file(path);
    auto fail = [&](ReadResult::Status status, const std::string& why) {
        if (reason) *reason = why;
        bytes.clear();
        return ReadResult{status};
    };
    if (!file.isOpen()) return fail(ReadResult::Status::kCannotOpen, file.error());
    const std::optional<FileStamp> stamp = file.stamp();
    if (!stamp) return fail(ReadResult::Status::kNotAFile, "not a regular file");
    if (stamp->size > limit) return fail(ReadResult::Status::kTooLarge, "too large to read");
    const std::size_t expected = static_cast<std::size_t>(stamp->size) + 1;
    bytes.reserve(expected);
    adviseLargeBuffer(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    std::size_t used = 0;
    // Read on to the end even if the file grew since its size was taken, up to the limit.
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        const std::int64_t got =
            file.read(bytes.data() + used, static_cast<std::int64_t>(bytes.size() - used));
        if (got < 0) return fail(ReadResult::Status::kFailed, file.error());
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
        if (static_cast<std::int64_t>(used) > limit)
            return fail(ReadResult::Status::kTooLarge, "too large to read");
    }
    bytes.resize(used);
    // A file rewritten in place while it was read can give the head of one version and the tail
    // of the next, which may even parse whole: such a read counts as failed, to be done again.
    const std::optional<FileStamp> after = file.stamp();
    if (!after || *after != *stamp)
        return fail(ReadResult::Status::kFailed, "the file changed while it was read");
    return ReadResult{ReadResult::Status::kRead};
}

std::string readFileStart(const std::string& path, std::size_t size) {
    InputFile file(path);
    if (!file.isOpen() || !file.stamp()) return {};
    std::string bytes(size, '\0');
    std::size_t used = 0;
    while (used < size) {
        const std::int64_t got =
            file.read(bytes.data() + used, static_cast<std::int64_t>(size - used));
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace kelvo
