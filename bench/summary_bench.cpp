// Composing the Summary page (the box score), to set beside BM_LoadGame of the same file.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_data.h"
#include "game/game_model.h"
#include "game/game_reader.h"
#include "pages/viewer_texts.h"

namespace kelvo::bench {

namespace {

// The box score is rebuilt after every reload: it must cost less than the load itself.
void BM_ComposeSummaryPage(benchmark::State& state) {
    const std::string& path = state.range(0) == 0 ? sampleGamePath() : largeGamePath();
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, benchWorkCopyPath());
    if (!reader.loadGame(path)) {
        state.SkipWithError("the game did not load complete");
        return;
    }
    for (auto _ : state) {
        SummaryPageTexts page = composeSummaryPage(*model);
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel(std::to_string(fileBytes(path).size() / 1024) + " KB game");
}
BENCHMARK(BM_ComposeSummaryPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kelvo::bench
