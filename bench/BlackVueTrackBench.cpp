// Decoding an hour of BlackVue recordings: a fix a second in the "gps " log,
// ten accelerometer records a second in "3gf ".
#include "TrackDecodeHour.h"

#include "support/BlackVueWriter.h"
#include "support/TempFolder.h"

using namespace fixtures;

namespace {

const std::vector<std::string>& HourOfBlackVue()
{
    // Both statics are built once, on the first call, so the two benchmarks share the same 60
    // files, which stay on disk for the whole process.
    static const TempFolder folder;
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (int minute = 0; minute < 60; ++minute) {
            // Each file starts 60,000 ms after the one before it.
            const std::int64_t startMs = 1532347200000 + minute * 60'000;
            std::vector<NmeaFix> fixes;
            std::vector<ThreeGfRecord> records;
            // One fix a second, 200 ms into it; the latitude grows by 1e-4 a fix across the hour,
            // so minute 1, second 0 gives 37.5 + 60e-4 = 37.506.
            for (int s = 0; s < 60; ++s)
                fixes.push_back({startMs + s * 1000 + 200, 37.5 + (minute * 60 + s) * 1e-4, 127.0, 30, 45, 20});
            // 600 records per file, at 0, 100, ..., 59,900 ms.
            for (std::uint32_t ms = 0; ms < 60'000; ms += 100)
                records.push_back({ms, 3, -5, 128});
            // 10 + minute runs from 10 to 69, two digits each, so the 60 names differ.
            out.push_back(folder / ("20180723_12" + std::to_string(10 + minute) + "00_NF.mp4"));
            WriteFile(out.back(), BlackVueMov(BlackVueGpsText(fixes), BlackVue3gf(records)));
        }
        return out;
    }();
    return paths;
}

void BM_BlackVueTrackPerHour(benchmark::State& state) { DecodeHour(state, HourOfBlackVue()); }
void BM_BlackVueTrackPerHourExiftool(benchmark::State& state) { ExiftoolHour(state, HourOfBlackVue()); }

} // namespace

BENCHMARK(BM_BlackVueTrackPerHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlackVueTrackPerHourExiftool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
