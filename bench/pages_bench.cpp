#include <benchmark/benchmark.h>

#include <cstdio>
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

std::string workCopyPath() {
    return (std::filesystem::temp_directory_path() / "kelvo-pages-bench.xml").string();
}

// Recomposing every page text from a loaded game, as after each reload.
void BM_ComposeViewerTexts(benchmark::State& state) {
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::TformLoadGame reader(*model, workCopyPath());
    if (!reader.loadGame(kSampleGame)) {
        state.SkipWithError(("cannot load " + kSampleGame).c_str());
        return;
    }
    for (auto _ : state) {
        kelvo::ViewerTexts texts = kelvo::composeViewerTexts(*model, reader.sourcePath(), 1);
        benchmark::DoNotOptimize(texts);
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_ComposeViewerTexts)->Unit(benchmark::kMicrosecond);

// A reload followed by the composition: what a rewrite of the game file costs.
void BM_LoadAndComposeViewerTexts(benchmark::State& state) {
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::TformLoadGame reader(*model, workCopyPath());
    for (auto _ : state) {
        if (!reader.loadGame(kSampleGame)) {
            state.SkipWithError(("cannot load " + kSampleGame).c_str());
            break;
        }
        kelvo::ViewerTexts texts = kelvo::composeViewerTexts(*model, reader.sourcePath(), 1);
        benchmark::DoNotOptimize(texts);
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_LoadAndComposeViewerTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
