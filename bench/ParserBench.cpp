// Probing a full memory card: 2,000 one-minute recordings of realistic size
// (sparse files, so the disk holds only their headers and telemetry).
#include "ProbeFiles.h"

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
    ProbeFiles(state, paths, TelemetryFamily::Zel);
}

} // namespace

BENCHMARK(BM_ProbeCard)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
