// Decoding the telemetry track of an hour of GoPro recording (GPS5 at 18
// fixes and the accelerometer at 200 samples a second, one payload a
// second), next to exiftool extracting the same file's fixes.
#include "support/GpmfWriter.h"
#include "support/TempFolder.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace fixtures;

namespace {

constexpr int kSeconds = 3600;

const std::string& HourOfGoPro()
{
    // Built once, on the first call, and shared by both benchmarks; the folder stays for the whole
    // process.
    static TempFolder folder;
    static const std::string path = [] {
        // Every one of the 3600 payloads carries these same 18 fixes and 200 samples.
        std::vector<GoProFix> fixes(18, GoProFix{48.1234567, 11.5765432, 520.5, 13.9});
        std::vector<std::array<std::int16_t, 3>> samples(200, std::array<std::int16_t, 3>{100, 200, 4100});
        GoProRecording r;
        for (int s = 0; s < kSeconds; ++s)
            r.payloads.push_back(GpmfPayload({Gps5Stream(fixes, "230514101530.000"), AcclStream(samples, 418)}));
        const std::string p = folder / "GX010001.MP4";
        WriteFile(p, GoProMovBytes(r));
        return p;
    }();
    return path;
}

void BM_GoProTrackDecodePerHour(benchmark::State& state)
{
    const std::string& path = HourOfGoPro();
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    // The parse fills `info`, which ReadTelemetry needs, and is left out of the timing; a file
    // that fails to parse or is not of the GoPro family stops the run with an exception.
    if (parser.Parse(path) != 0 || info.family != TelemetryFamily::GoPro)
        throw std::runtime_error("not a GoPro recording");
    std::size_t fixes = 0;
    for (auto _ : state) {
        // Each iteration decodes the whole hour again.
        const Telemetry t = ReadTelemetry(path, info);
        fixes = t.fixes.size();
        benchmark::DoNotOptimize(t.accelerations.data());
    }
    // Taken from the last iteration; 18 fixes times 3600 seconds is 64,800 when nothing is lost.
    state.counters["fixes"] = static_cast<double>(fixes);
}
BENCHMARK(BM_GoProTrackDecodePerHour)->Unit(benchmark::kMillisecond);

void BM_ExiftoolGoProPerHour(benchmark::State& state)
{
    const std::string command =
        "exiftool -ee -n -q -q -p '${Main:FileName} $GPSLatitude $GPSLongitude $GPSSpeed' '" + HourOfGoPro() + "'";
    std::size_t lines = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            throw std::runtime_error("no exiftool");
        // The -p format prints text a line at a time; the newlines are counted as the tool's fixes
        // counter, to be set against the decoder's.
        lines = 0;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            lines += c == '\n';
        ::pclose(pipe);
    }
    state.counters["fixes"] = static_cast<double>(lines);
}
BENCHMARK(BM_ExiftoolGoProPerHour)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
