#pragma once

#include "media/CZel3gpParser.h"
#include "media/TelemetryFamily.h"
#include "media/VideoFileInfo.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// Parses every file of `paths` per iteration, as a scan does, and reports
// the system reads, bytes and processor time per file. Each must parse as a
// recording of `expected`.
inline void ProbeFiles(benchmark::State& state, const std::vector<std::string>& paths, TelemetryFamily expected)
{
    std::uint64_t reads = 0, bytes = 0, probes = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            VideoFileInfo info;
            CZel3gpParser parser;
            parser.SetInfoTarget(&info);
            if (parser.Parse(path) != 0 || info.family != expected)
                state.SkipWithError("a recording did not parse as expected");
            reads += parser.SystemReads();
            bytes += parser.BytesRead();
            ++probes;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(probes));
    state.counters["reads/file"] = static_cast<double>(reads) / static_cast<double>(probes);
    state.counters["bytes/file"] = static_cast<double>(bytes) / static_cast<double>(probes);
    state.counters["cpu/file"] =
        benchmark::Counter(static_cast<double>(probes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
