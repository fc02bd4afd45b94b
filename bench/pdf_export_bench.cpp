/*
 * Times writing one PDF of the large generated game's first-period play-by-play page, with loading
 * and composing done once before the timed loop, and reports the sheet count and sheets per
 * second.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_data.h"
#include "game/game_reader.h"
#include "pages/game_document.h"
#include "pages/page_lines.h"
#include "pages/viewer_texts.h"
#include "pdf/game_pdf.h"

namespace {

// One fixed name in the temporary folder, overwritten by every iteration and removed after the
// loop.
std::string pdfPath() {
    return (std::filesystem::temp_directory_path() / "kelvo-export-bench.pdf").string();
}

// The play-by-play of the large generated game's first period as a PDF document; reports the
// sheets written per second.
void BM_PlayByPlayPdf(benchmark::State& state) {
    if (!kelvo::pdfAvailable()) {
        state.SkipWithError(kelvo::kNoPdfReason);
        return;
    }
    auto model = std::make_unique<kelvo::GameModel>();
    kelvo::GameReader reader(*model, kelvo::bench::benchWorkCopyPath());
    if (!reader.loadGame(kelvo::bench::largeGamePath())) {
        state.SkipWithError("no large generated game");
        return;
    }
    const kelvo::ViewerTexts texts = kelvo::composeViewerTexts(*model, reader.sourcePath(), 1);
    const kelvo::GameDocument document{kelvo::documentTitle(*model),
                                       {*kelvo::viewerPageLines("plays", texts)}};
    int sheets = 0;
    for (auto _ : state) {
        const kelvo::PdfResult written =
            kelvo::writeGamePdf(document, pdfPath(), kelvo::Paper::kA4);
        if (!written) {
            state.SkipWithError(written.description.c_str());
            break;
        }
        sheets = written.sheets;
    }
    state.counters["sheets"] = sheets;
    // kIsIterationInvariantRate multiplies the value by the iterations and divides by the elapsed
    // time, so sheets keeps one document's count while this gives the rate over the run.
    state.counters["sheets_per_second"] =
        benchmark::Counter(sheets, benchmark::Counter::kIsIterationInvariantRate);
    std::remove(pdfPath().c_str());
}
BENCHMARK(BM_PlayByPlayPdf)->Unit(benchmark::kMillisecond);

}  // namespace
