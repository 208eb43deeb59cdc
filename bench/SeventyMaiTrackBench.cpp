// Decoding an hour of 70mai recordings: a record a second in the "GPS " box.
#include "TrackDecodeHour.h"

#include "support/SeventyMaiWriter.h"
#include "support/TempFolder.h"

using namespace fixtures;

namespace {

// Both statics are built on the first call only, so the hour is written once per process. The
// folder is constructed first and so destroyed last, which keeps the files it holds in place while
// the paths are in use.
const std::vector<std::string>& HourOfSeventyMai()
{
    static const TempFolder folder;
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (int minute = 0; minute < 60; ++minute) {
            std::vector<SeventyMaiRecord> records;
            for (std::uint32_t s = 0; s < 60; ++s)
                records.push_back({s, 31.2 + (minute * 60 + s) * 1e-4, 121.4, 42.5});
            // The counter runs from 10 to 69 and always has two digits, so the 60 names have the
            // same length and sort in minute order.
            const std::string counter = std::to_string(10 + minute);
            out.push_back(folder / ("NO20230401-12" + counter + "00-0000" + counter + "F.MP4"));
            WriteFile(out.back(), SeventyMaiMov(SeventyMaiGpsPayload(records)));
        }
        return out;
    }();
    return paths;
}

void BM_SeventyMaiTrackPerHour(benchmark::State& state) { DecodeHour(state, HourOfSeventyMai()); }
void BM_SeventyMaiTrackPerHourExiftool(benchmark::State& state) { ExiftoolHour(state, HourOfSeventyMai()); }

} // namespace

BENCHMARK(BM_SeventyMaiTrackPerHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeventyMaiTrackPerHourExiftool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
