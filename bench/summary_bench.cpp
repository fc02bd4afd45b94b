#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game_reader.h"
#include "viewer_texts.h"

namespace {

#ifdef KELVO_SOURCE_DIR
const std::string kSampleGame = std::string(KELVO_SOURCE_DIR) + "/samples/sogame.xml";
#else
const std::string kSampleGame = "samples/sogame.xml";
#endif

// The large generated game (tools/make_samples.py --large), when the build or the caller made one.
std::string largeGame() {
    if (const char* path = std::getenv("KELVO_LARGE_GAME")) return path;
#ifdef KELVO_LARGE_GAME
    return KELVO_LARGE_GAME;
#else
    return {};
#endif
}

std::string gameFile(int which) {
    return which == 0 ? kSampleGame : largeGame();
}

std::string workCopyPath() {
    return (std::filesystem::temp_directory_path() / "kelvo-summary-bench.xml").string();
}

void setLabel(benchmark::State& state, const std::string& path) {
    state.SetLabel(std::filesystem::path(path).filename().string());
}

// The box score is rebuilt after every reload: it must cost less than the load itself.
void BM_ComposeSummaryPage(benchmark::State& state) {
    const std::string path = gameFile(static_cast<int>(state.range(0)));
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::TformLoadGame reader(*model, workCopyPath());
    if (path.empty() || !reader.loadGame(path)) {
        state.SkipWithError(("no game file to load: " + path).c_str());
        return;
    }
    setLabel(state, path);
    for (auto _ : state) {
        kelvo::SummaryPageTexts page = kelvo::ComposeSummaryPage(*model);
        benchmark::DoNotOptimize(page);
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_ComposeSummaryPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The load of the same file, for comparison.
void BM_LoadGameBesideSummary(benchmark::State& state) {
    const std::string path = gameFile(static_cast<int>(state.range(0)));
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::TformLoadGame reader(*model, workCopyPath());
    if (path.empty()) {
        state.SkipWithError("no large game file (set KELVO_LARGE_GAME)");
        return;
    }
    setLabel(state, path);
    for (auto _ : state) {
        if (!reader.loadGame(path)) {
            state.SkipWithError(("cannot load " + path).c_str());
            break;
        }
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_LoadGameBesideSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
