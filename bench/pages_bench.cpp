#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_reader.h"
#include "pages/viewer_texts.h"

namespace {

// Arg 0: the sample game; arg 1: the large generated game, when the build made one.
std::string benchGame(int which) {
    if (which == 0) {
#ifdef KELVO_SAMPLE_GAME
        return KELVO_SAMPLE_GAME;
#else
        return "samples/sogame.xml";
#endif
    }
    if (const char* path = std::getenv("KELVO_LARGE_GAME")) return path;
#ifdef KELVO_LARGE_GAME
    return KELVO_LARGE_GAME;
#else
    return {};
#endif
}

std::string workCopyPath() {
    return (std::filesystem::temp_directory_path() / "kelvo-pages-bench.xml").string();
}

// Recomposing every page text from a loaded game, as after each reload.
void BM_ComposeViewerTexts(benchmark::State& state) {
    const std::string path = benchGame(static_cast<int>(state.range(0)));
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::GameReader reader(*model, workCopyPath());
    if (path.empty() || !reader.loadGame(path)) {
        state.SkipWithError(("no game file to load: " + path).c_str());
        return;
    }
    state.SetLabel(std::filesystem::path(path).filename().string());
    for (auto _ : state) {
        kelvo::ViewerTexts texts = kelvo::composeViewerTexts(*model, reader.sourcePath(), 1);
        benchmark::DoNotOptimize(texts);
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_ComposeViewerTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A reload followed by the composition: what a rewrite of the game file costs the pages.
void BM_LoadAndComposeViewerTexts(benchmark::State& state) {
    const std::string path = benchGame(static_cast<int>(state.range(0)));
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::GameReader reader(*model, workCopyPath());
    state.SetLabel(std::filesystem::path(path).filename().string());
    for (auto _ : state) {
        if (path.empty() || !reader.loadGame(path)) {
            state.SkipWithError(("no game file to load: " + path).c_str());
            break;
        }
        kelvo::ViewerTexts texts = kelvo::composeViewerTexts(*model, reader.sourcePath(), 1);
        benchmark::DoNotOptimize(texts);
    }
    std::remove(workCopyPath().c_str());
}
BENCHMARK(BM_LoadAndComposeViewerTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
