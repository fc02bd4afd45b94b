// What the game state and the moments cost on the large generated game: the moments between two
// snapshots (the second with one goal more), and the memory a server holds for delayed clients
// after ten minutes of a game rewritten every 2 s.

#include <benchmark/benchmark.h>

#include <deque>
#include <fstream>
#include <string>

#include "bench_data.h"
#include "bench_snapshot.h"
#include "game/lineups.h"
#include "game/moments.h"
#include "game/timeline.h"
#include "web/content.h"
#include "web/server_limits.h"

namespace kelvo::bench {

namespace {

constexpr int kRewritesInTheWindow = 10 * 60 / 2;

const std::string& gameFor(const benchmark::State& state) {
    return state.range(0) == 0 ? sampleGamePath() : largeGamePath();
}

// The resident memory of this process, in kB.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

void BM_MomentsBetweenSnapshots(benchmark::State& state) {
    const SnapshotPtr before = loadBenchSnapshot(gameFor(state));
    if (!before) {
        state.SkipWithError("the game did not load complete");
        return;
    }
    auto after = std::make_unique<GameModel>();
    GameReader reader(*after, std::string());
    if (!reader.loadGame(gameFor(state))) return;
    if (ScoreEntry* goal = after->scores.add()) {
        goal->vh = kHome;
        goal->prd = after->statusPeriod;
        goal->time = Clock{88, 10};
        goal->scorerName = "Bench Scorer";
    }
    after->periods[kHome].goals[0] += 1;
    const GameFacts afterFacts(*after);
    const Timeline afterTimeline = timelineOf(*after, lineupsOf(*after));
    for (auto _ : state) {
        std::vector<Moment> moments =
            momentsBetween({before->model, before->facts, before->timeline},
                           {*after, afterFacts, afterTimeline}, 2);
        benchmark::DoNotOptimize(moments);
    }
    state.SetLabel(std::to_string(fileBytes(gameFor(state)).size() / 1024) + " KB game");
}
BENCHMARK(BM_MomentsBetweenSnapshots)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a server keeps for ?delay after ten minutes: the snapshot and moment log of each rewrite,
// and the few contents rendered again for delayed clients.
void BM_DelayHistoryMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long before = residentKb();
        std::deque<std::pair<SnapshotPtr, web::MomentLogPtr>> history;
        std::deque<web::ContentPtr> rendered;
        SnapshotPtr previous;
        web::MomentLogPtr moments;
        for (int i = 0; i < kRewritesInTheWindow; ++i) {
            SnapshotPtr next = loadBenchSnapshot(gameFor(state), previous.get(), i + 1);
            if (!next) {
                state.SkipWithError("the game did not load complete");
                return;
            }
            moments = web::appendMoments(moments, previous.get(), *next);
            history.emplace_back(next, moments);
            rendered.push_back(web::renderContent(next, WebColors{}, nullptr, moments));
            if (rendered.size() > web::kDelayedContentsKept + 1) rendered.pop_front();
            previous = std::move(next);
        }
        state.counters["held_MB"] = static_cast<double>(residentKb() - before) / 1024.0;
        state.counters["snapshots"] = static_cast<double>(history.size());
    }
    state.SetLabel(std::to_string(fileBytes(gameFor(state)).size() / 1024) + " KB game");
}
BENCHMARK(BM_DelayHistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kelvo::bench
