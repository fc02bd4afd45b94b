// Publishing a snapshot as files: rendering every page and feed, and replacing the files whose
// bytes changed. Two snapshots of the same game with a different home score take turns, so every
// feed changes each round, as it does when a goal is scored.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench_data.h"
#include "bench_snapshot.h"
#include "web/folder_publisher.h"

namespace kelvo::bench {

namespace {

using namespace std::chrono_literals;

// The game with its home team's final score one higher, in a file beside the build's large game.
std::string withAnotherScore(const std::string& path) {
    std::string bytes = fileBytes(path);
    const std::size_t at = bytes.find(" score=\"");
    if (at != std::string::npos) bytes.insert(at + 8, 1, '1');
    const std::string other = benchWorkCopyPath() + ".other.xml";
    std::FILE* out = std::fopen(other.c_str(), "wb");
    if (out == nullptr) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return other;
}

const std::string& gameFor(const benchmark::State& state) {
    return state.range(0) == 0 ? sampleGamePath() : largeGamePath();
}

void BM_RenderPublishedFiles(benchmark::State& state) {
    const SnapshotPtr game = loadBenchSnapshot(gameFor(state));
    if (!game) {
        state.SkipWithError("the game did not load");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const web::PublishedFile& file : web::publishedFiles(game, WebColors{}))
            bytes += file.bytes.size();
    }
    state.SetLabel(std::to_string(bytes / 1024) + " KB published");
}

// From the snapshot handed over to every changed file replaced in the folder.
void BM_PublishChangedSnapshot(benchmark::State& state) {
    const std::string& path = gameFor(state);
    const SnapshotPtr first = loadBenchSnapshot(path);
    const SnapshotPtr second = loadBenchSnapshot(withAnotherScore(path), first.get());
    if (!first || !second) {
        state.SkipWithError("the games did not load");
        return;
    }
    const std::filesystem::path folder = benchWorkCopyPath() + ".publish";
    web::FolderPublisher publisher;
    if (!publisher.start(folder.string())) {
        state.SkipWithError("cannot publish to the temporary folder");
        return;
    }
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        publisher.publish(odd ? second : first);
        if (!publisher.waitUntilWritten(10s)) state.SkipWithError("the files were not written");
    }
    publisher.stop();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_RenderPublishedFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublishChangedSnapshot)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace kelvo::bench
