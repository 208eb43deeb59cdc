// The drive explorer over a full card: find by place, G-force events and the
// trip figures, for 2,000 one-minute recordings of 600 GPS records and 600
// G-sensor samples each (ten a second), the scan already done and the files
// in the page cache.
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include "library/CPlaceIndex.h"
#include "library/CRecordingLibrary.h"
#include "library/RecordingGForceEvents.h"
#include "library/TimeText.h"
#include "library/TripFigures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

constexpr int kFiles = 2000;
constexpr int kPerSecond = 10;
constexpr int kRecords = 60 * kPerSecond;
constexpr std::int64_t kFirstStart = 1336298400;  // 2012-05-06 10:00:00 UTC

// 33 hours of driving through one town: a slow figure of eight over about
// 20 x 20 km, so that a place is passed again and again, as on a real card.
GeoPoint RoadAt(double seconds)
{
    return {25.0 + 0.09 * std::sin(seconds / 3000), 121.5 + 0.1 * std::sin(seconds / 1500)};
}

Recording MinuteOfDriving(int minute)
{
    Recording r;
    r.date = UtcTimeText(kFirstStart + minute * 60, "%Y-%m-%d %H:%M:%S");
    r.gpsRate = kPerSecond;
    r.gsensorRate = kPerSecond;
    for (int i = 0; i < kRecords; ++i) {
        const GeoPoint p = RoadAt(minute * 60.0 + static_cast<double>(i) / kPerSecond);
        r.gps.push_back(FixAtDegrees(p.latitude, p.longitude, 50));
        // Quiet driving with a hard stop every few minutes.
        const bool braking = minute % 7 == 0 && i >= 300 && i < 305;
        r.gsensor.push_back({static_cast<std::int8_t>(i % 5 - 2), static_cast<std::int8_t>(braking ? -45 : i % 3 - 1),
                             static_cast<std::int8_t>(90 + i % 7 - 3)});
    }
    return r;
}

class CDriveCard {
public:
    CDriveCard()
    {
        for (int minute = 0; minute < kFiles; ++minute) {
            char name[32];
            std::snprintf(name, sizeof name, "FILE%04d.MOV", minute);
            WriteRecording(root / name, MinuteOfDriving(minute));
        }
        library.Attach({});
        library.Load(root.Path(), "");
    }

    TempFolder root;
    CRecordingLibrary library;
};

CDriveCard& Card()
{
    static CDriveCard card;
    return card;
}

// A place on the road, passed by several recordings.
const GeoPoint kPlace = RoadAt(4321);

void BM_PlaceIndexBuild(benchmark::State& state)
{
    const std::vector<RecordingFile>& files = Card().library.Files();
    CPlaceIndex index;
    for (auto _ : state) {
        index.Build(files);
        benchmark::DoNotOptimize(index.FixCount());
    }
    if (index.FixCount() != static_cast<std::size_t>(kFiles) * kRecords)
        state.SkipWithError("the index lost fixes");
    state.counters["fixes"] = static_cast<double>(index.FixCount());
}
BENCHMARK(BM_PlaceIndexBuild)->Unit(benchmark::kMillisecond);

// From the click to the list once the index exists (it is built once a card is loaded).
void BM_FindByPlace(benchmark::State& state)
{
    CPlaceIndex index;
    index.Build(Card().library.Files());
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = index.Near(kPlace.latitude, kPlace.longitude, 50).size();
        benchmark::DoNotOptimize(hits);
    }
    // The place lies on the road: a search that finds nothing measured nothing.
    if (hits == 0)
        state.SkipWithError("no recording found near the place");
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindByPlace)->Unit(benchmark::kMillisecond);

// The first search of a card: the index is read from the files first.
void BM_FindByPlaceFromTheFiles(benchmark::State& state)
{
    std::size_t hits = 0;
    for (auto _ : state) {
        CPlaceIndex index;
        index.Build(Card().library.Files());
        hits = index.Near(kPlace.latitude, kPlace.longitude, 50).size();
        benchmark::DoNotOptimize(hits);
    }
    // The place lies on the road: a search that finds nothing measured nothing.
    if (hits == 0)
        state.SkipWithError("no recording found near the place");
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindByPlaceFromTheFiles)->Unit(benchmark::kMillisecond);

void BM_GForceEventsOfTheCard(benchmark::State& state)
{
    std::size_t events = 0;
    for (auto _ : state) {
        events = 0;
        for (const RecordingFile& f : Card().library.Files())
            events += RecordingGForceEvents(f, GForceThresholds{}).size();
        benchmark::DoNotOptimize(events);
    }
    // One hard stop every seven minutes.
    if (events < kFiles / 7)
        state.SkipWithError("hard stops were missed");
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_GForceEventsOfTheCard)->Unit(benchmark::kMillisecond);

void BM_TripFiguresOfTheCard(benchmark::State& state)
{
    const CRecordingLibrary& library = Card().library;
    double km = 0;
    for (auto _ : state) {
        km = 0;
        for (const RecordingGroup& g : library.Groups())
            km += GroupTripFigures(library.Files(), g.firstFile, g.fileCount).distanceKm;
        benchmark::DoNotOptimize(km);
    }
    state.counters["km"] = km;
}
BENCHMARK(BM_TripFiguresOfTheCard)->Unit(benchmark::kMillisecond);

// For comparison: a general metadata tool decoding the same GPS tracks
// (its -ee option reads the embedded track record by record), on the first
// 20 recordings of the card. Skipped when the tool is not installed.
void BM_ExiftoolOnASample(benchmark::State& state)
{
    constexpr const char* kExiftool = "/usr/bin/exiftool";
    constexpr int kSample = 20;
    if (!std::filesystem::exists(kExiftool)) {
        state.SkipWithError("exiftool is not installed");
        return;
    }
    std::string command = std::string(kExiftool) + " -q -ee -n -GPSLatitude -GPSLongitude";
    for (int i = 0; i < kSample; ++i)
        command += " '" + Card().library.FilePath(i) + "'";
    command += " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("exiftool failed");
    }
    state.counters["recordings"] = kSample;
}
BENCHMARK(BM_ExiftoolOnASample)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
