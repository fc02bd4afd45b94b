// Reading a game: the whole load, our scanner alone, and expat over the same bytes.

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench_data.h"
#include "game/game_model.h"
#include "game/game_reader.h"
#include "game/xml_scanner.h"

namespace kelvo::bench {

namespace {

const std::string& gamePath(int which) {
    return which == 0 ? sampleGamePath() : largeGamePath();
}

// False, with the benchmark skipped, when the file could not be read (no large game was made).
bool haveBytes(benchmark::State& state, int which) {
    if (!fileBytes(gamePath(which)).empty()) return true;
    state.SkipWithError(("cannot read " + gamePath(which)).c_str());
    return false;
}

void setLabel(benchmark::State& state, const std::string& bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.SetLabel(std::to_string(bytes.size() / 1024) + " KB");
}

// The viewer's load: reset, work copy, scan and fill the model.
void BM_LoadGame(benchmark::State& state) {
    if (!haveBytes(state, static_cast<int>(state.range(0)))) return;
    const std::string& path = gamePath(static_cast<int>(state.range(0)));
    const std::string& bytes = fileBytes(path);
    auto model = std::make_unique<GameModel>();
    GameReader reader(*model, benchWorkCopyPath());
    for (auto _ : state) {
        const bool complete = static_cast<bool>(reader.loadGame(path));
        benchmark::DoNotOptimize(complete);
        if (!complete) state.SkipWithError("the game did not load complete");
    }
    setLabel(state, bytes);
}

class EmptyHandler : public XmlEventHandler {
public:
    void beginElement(std::string_view, XmlAttributes a) override { count_ += a.size(); }
    void endElement(std::string_view) override { ++count_; }
    void emptyElement(std::string_view, XmlAttributes a) override { count_ += a.size(); }
    std::size_t count() const { return count_; }

private:
    std::size_t count_ = 0;
};

// The scanner alone, over bytes in memory.
void BM_ScanXml(benchmark::State& state) {
    if (!haveBytes(state, static_cast<int>(state.range(0)))) return;
    const std::string& bytes = fileBytes(gamePath(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        EmptyHandler handler;
        scanXml(bytes, handler);
        benchmark::DoNotOptimize(handler.count());
    }
    setLabel(state, bytes);
}

void XMLCALL expatStart(void* data, const XML_Char*, const XML_Char** attrs) {
    auto* count = static_cast<std::size_t*>(data);
    for (; *attrs; attrs += 2) ++*count;
}

void XMLCALL expatEnd(void* data, const XML_Char*) {
    ++*static_cast<std::size_t*>(data);
}

// expat's own encoding (UTF-8) for ASCII files; Latin-1 when a byte needs it, as a name may.
const char* expatEncoding(const std::string& bytes) {
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? nullptr : "ISO-8859-1";
}

// expat with element handlers that do as little as ours.
void BM_Expat(benchmark::State& state) {
    if (!haveBytes(state, static_cast<int>(state.range(0)))) return;
    const std::string& bytes = fileBytes(gamePath(static_cast<int>(state.range(0))));
    const char* encoding = expatEncoding(bytes);
    for (auto _ : state) {
        std::size_t count = 0;
        XML_Parser parser = XML_ParserCreate(encoding);
        XML_SetUserData(parser, &count);
        XML_SetElementHandler(parser, expatStart, expatEnd);
        const XML_Status status =
            XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
        XML_ParserFree(parser);
        if (status != XML_STATUS_OK) state.SkipWithError("expat could not parse the game");
        benchmark::DoNotOptimize(count);
    }
    setLabel(state, bytes);
}

// Argument 0 is the sample game, 1 the large generated game.
BENCHMARK(BM_LoadGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanXml)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Expat)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kelvo::bench
