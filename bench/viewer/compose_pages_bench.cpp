// Recomposing every page of the viewer from a loaded game, widgets included, off screen: the
// page texts, then every label and list of the window, as after each reload.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench_data.h"
#include "game/game_model.h"
#include "game/game_reader.h"
#include "pages/game_snapshot.h"
#include "settings/settings_store.h"
#include "viewer/viewer_window.h"

namespace kelvo::bench {

namespace {

// Arg 0: the sample game or the large generated game; arg 1: also paint the shown page.
void BM_ComposeEveryPageOfTheViewer(benchmark::State& state) {
    const std::string& path = state.range(0) == 0 ? sampleGamePath() : largeGamePath();
    const bool paint = state.range(1) != 0;
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("ovraso.ini").toStdString());
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, benchWorkCopyPath());
    if (!reader.loadGame(path)) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    ViewerWindow viewer(settings);
    if (paint) viewer.show();
    SnapshotPtr shown;
    for (auto _ : state) {
        // Each round a snapshot of a fresh load: composing freezes the model it composes.
        state.PauseTiming();
        auto fresh = std::make_unique<GameModel>();
        GameReader again(*fresh, benchWorkCopyPath());
        again.loadGame(path);
        state.ResumeTiming();
        shown = makeGameSnapshot(std::move(fresh), reader.sourcePath(), 0, shown.get(),
                                 GameSnapshot::Clock::now());
        viewer.showGame(shown);
        if (paint) viewer.repaint();
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "sample" : "large") +
                   (paint ? ", painted" : ""));
}

BENCHMARK(BM_ComposeEveryPageOfTheViewer)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace kelvo::bench
