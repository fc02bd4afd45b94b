// From a rewrite of the game file to recomposed pages: the tick that sees the new stamp, or the
// file watch, loads the game into a new snapshot and every page of the (offscreen) viewer shows it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench_data.h"
#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "settings/settings_store.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"
#include "viewer/live_views.h"
#include "viewer/player_window.h"
#include "viewer/viewer_window.h"

namespace kelvo::bench {

namespace {

bool writeGame(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// The viewer side of the program on one game file in a folder of its own.
struct LiveViewer {
    QTemporaryDir dir;
    std::string game = dir.filePath("game.xml").toStdString();
    SettingsStore settings{dir.filePath("ovraso.ini").toStdString()};
    SeasonReader season;
    CareerReader career;
    ViewerWindow viewer{settings};
    PlayerWindow player{season, career, &viewer};
    HttpFetcher fetcher;
    GameSource source{benchWorkCopyPath(), fetcher};
    int composed = 0;

    LiveViewer() {
        connectLiveViews(source, viewer, player);
        QObject::connect(&viewer, &ViewerWindow::pagesComposed, [this] { ++composed; });
    }
};

// Arg 0: the sample game; arg 1: the large generated game.
void BM_RewriteToRecomposedPages(benchmark::State& state) {
    const std::string& source = state.range(0) == 0 ? sampleGamePath() : largeGamePath();
    const std::string& bytes = fileBytes(source);
    LiveViewer live;
    const std::string& game = live.game;
    GameSource& monitor = live.source;
    const int& composed = live.composed;
    if (!writeGame(game, bytes)) {
        state.SkipWithError("cannot write the game file");
        return;
    }
    monitor.open(game);
    const std::string longer = bytes + "\n";
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        // A new size each time, so the rewrite is seen within the file system's time granularity.
        odd = !odd;
        writeGame(game, odd ? longer : bytes);
        const int before = composed;
        state.ResumeTiming();
        monitor.tick();
        if (composed != before + 1) state.SkipWithError("the rewrite was not recomposed");
    }
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KB");
}

// The same without the tick: the file watch reports the write, the event loop runs the change
// check. Timed from the end of the write to the pages shown; a run that is not seen within 2 s
// fails.
void BM_RewriteSeenByTheWatch(benchmark::State& state) {
    const std::string& bytes = fileBytes(state.range(0) == 0 ? sampleGamePath() : largeGamePath());
    LiveViewer live;
    if (!writeGame(live.game, bytes)) {
        state.SkipWithError("cannot write the game file");
        return;
    }
    live.source.open(live.game);
    const std::string longer = bytes + "\n";
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();  // notifications of the previous round
        odd = !odd;
        const int before = live.composed;
        writeGame(live.game, odd ? longer : bytes);
        state.ResumeTiming();
        QElapsedTimer waited;
        waited.start();
        while (live.composed == before && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (live.composed == before) state.SkipWithError("the watch did not report the rewrite");
    }
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KB");
}

BENCHMARK(BM_RewriteSeenByTheWatch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_RewriteToRecomposedPages)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace kelvo::bench
