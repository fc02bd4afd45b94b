// From a rewrite of the game file to recomposed pages: the tick that sees the new stamp, loads
// the game and shows every page of the (offscreen) viewer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench_data.h"
#include "career_reader.h"
#include "game_model.h"
#include "game_reader.h"
#include "http_fetcher.h"
#include "live_monitor.h"
#include "season_reader.h"
#include "settings_store.h"
#include "tform_player.h"
#include "tform_viewer.h"

namespace kelvo::bench {

namespace {

bool writeGame(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// Arg 0: the sample game; arg 1: the large generated game.
void BM_RewriteToRecomposedPages(benchmark::State& state) {
    const std::string& source = state.range(0) == 0 ? sampleGamePath() : largeGamePath();
    const std::string& bytes = fileBytes(source);
    QTemporaryDir dir;
    const std::string game = dir.filePath("game.xml").toStdString();
    SettingsStore settings(dir.filePath("ovraso.ini").toStdString());
    auto model = std::make_unique<GameModel>();
    TformLoadGame reader(*model, benchWorkCopyPath());
    TformLoadSeason season;
    TformLoadCareer career;
    TformViewer viewer(*model, settings);
    TformPlayer player(*model, season, career, &viewer);
    HttpFetcher fetcher;
    LiveMonitor monitor(viewer, reader, player, fetcher);
    int composed = 0;
    QObject::connect(&viewer, &TformViewer::pagesComposed, [&] { ++composed; });
    if (!writeGame(game, bytes)) {
        state.SkipWithError("cannot write the game file");
        return;
    }
    monitor.OpenGame(game);
    const std::string longer = bytes + "\n";
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        // A new size each time, so the rewrite is seen within the file system's time granularity.
        odd = !odd;
        writeGame(game, odd ? longer : bytes);
        const int before = composed;
        state.ResumeTiming();
        monitor.timerMonitorTimer();
        if (composed != before + 1) state.SkipWithError("the rewrite was not recomposed");
    }
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KB");
}

BENCHMARK(BM_RewriteToRecomposedPages)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace kelvo::bench
