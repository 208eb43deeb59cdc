// Probing a full memory card: 2,000 one-minute recordings of realistic size
// (sparse files, so the disk holds only their headers and telemetry).
#include "support/CardRecordingWriter.h"
#include "support/TempFolder.h"

#include "media/CZel3gpParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

constexpr int kFiles = 2000;

void BM_ProbeCard(benchmark::State& state)
{
    TempFolder card;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        paths.push_back(card / ("FILE" + std::to_string(1000 + i) + ".MOV"));
        WriteCardRecording(paths.back());
    }
    std::uint64_t reads = 0, bytes = 0, probes = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            VideoFileInfo info;
            CZel3gpParser parser;
            parser.SetInfoTarget(&info);
            if (parser.Parse(path) != 0)
                state.SkipWithError("a recording did not parse");
            reads += parser.SystemReads();
            bytes += parser.BytesRead();
            ++probes;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(probes));
    state.counters["reads/file"] = static_cast<double>(reads) / static_cast<double>(probes);
    state.counters["bytes/file"] = static_cast<double>(bytes) / static_cast<double>(probes);
    state.counters["cpu/file"] = benchmark::Counter(static_cast<double>(probes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ProbeCard)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
