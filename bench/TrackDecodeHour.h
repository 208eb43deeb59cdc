#pragma once

#include "support/Exiftool.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// An hour of recording is 60 one-minute files. The track decode of all of
// them, as the player and tavrel-cli do it after the scan, and exiftool's
// reading of the same files, side by side.
inline void DecodeHour(benchmark::State& state, const std::vector<std::string>& paths)
{
    std::vector<VideoFileInfo> infos(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        CZel3gpParser parser;
        parser.SetInfoTarget(&infos[i]);
        if (parser.Parse(paths[i]) != 0)
            state.SkipWithError("a recording did not parse");
    }
    std::size_t fixes = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const Telemetry t = ReadTelemetry(paths[i], infos[i]);
            fixes += t.fixes.size();
            benchmark::DoNotOptimize(t.accelerations.data());
        }
    }
    state.counters["fixes/hour"] = static_cast<double>(fixes) / static_cast<double>(state.iterations());
}

inline void ExiftoolHour(benchmark::State& state, const std::vector<std::string>& paths)
{
    std::size_t fixes = 0;
    for (auto _ : state) {
        for (const auto& [name, found] : fixtures::ExiftoolFixes(paths))
            fixes += found.size();
    }
    state.counters["fixes/hour"] = static_cast<double>(fixes) / static_cast<double>(state.iterations());
}
