#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_data.h"
#include "game/game_reader.h"
#include "pages/game_snapshot.h"
#include "pdf/box_score.h"
#include "pdf/card_png.h"
#include "pdf/game_pdf.h"

namespace {

kelvo::SnapshotPtr sampleSnapshot() {
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::GameReader reader(*model, kelvo::bench::benchWorkCopyPath());
    const kelvo::LoadResult loaded = reader.loadGame(kelvo::bench::sampleGamePath());
    if (!loaded) return nullptr;
    return kelvo::makeGameSnapshot(std::move(model), reader.sourcePath(), loaded.contentHash,
                                   nullptr, kelvo::GameSnapshot::Clock::now());
}

// One square final card of the sample as a PNG, as kelvo-serve draws it on a first request;
// reports the picture's bytes.
void BM_ScoreCardPng(benchmark::State& state) {
    if (!kelvo::scoreCardsAvailable()) {
        state.SkipWithError(kelvo::kNoPdfReason);
        return;
    }
    const kelvo::SnapshotPtr game = sampleSnapshot();
    kelvo::CardRequest request;
    request.kind = kelvo::CardKind::kFinal;
    std::string png;
    for (auto _ : state) {
        if (!kelvo::scoreCardPng(*game, request, png)) {
            state.SkipWithError("the card was not drawn");
            break;
        }
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_ScoreCardPng)->Unit(benchmark::kMillisecond);

// The sample's box score PDF, whose first sheet is the box score page; the counter gives its
// sheets, so a sheet's share of the time can be told.
void BM_BoxScorePdf(benchmark::State& state) {
    if (!kelvo::pdfAvailable()) {
        state.SkipWithError(kelvo::kNoPdfReason);
        return;
    }
    const kelvo::SnapshotPtr game = sampleSnapshot();
    const kelvo::BoxScore box = kelvo::boxScoreOf(game->model, game->facts);
    std::string bytes;
    int sheets = 0;
    for (auto _ : state) {
        const kelvo::PdfResult drawn = kelvo::boxScorePdf(box, kelvo::Paper::kA4, bytes);
        if (!drawn) {
            state.SkipWithError(drawn.description.c_str());
            break;
        }
        sheets = drawn.sheets;
    }
    state.counters["sheets"] = sheets;
    state.counters["pdf_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BoxScorePdf)->Unit(benchmark::kMillisecond);

}  // namespace
