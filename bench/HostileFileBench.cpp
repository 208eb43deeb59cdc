// A recording whose media header claims 49 days, in 128 MiB of which 64 MiB
// are GPS records (every one a fix) and 64 MiB G-sensor samples: what a
// damaged or hostile card can hold. Every command of tavrel-cli runs on it as
// a child process and reports its peak memory, which must stay below 300 MB
// (the run is marked failed above that); the map's route is timed as the
// library makes it.
#include "support/MovWriter.h"
#include "support/TelemetryBytes.h"
#include "support/TempFolder.h"

#include "library/MapRoute.h"
#include "media/ReadTelemetry.h"
#include "media/VideoFileInfo.h"
#include "media/ParserForName.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace fixtures;

namespace {

constexpr std::uint64_t kPayloadBytes = 64ull << 20;
constexpr std::uint64_t kFortyNineDaysMs = 49ull * 24 * 3600 * 1000;
constexpr double kLimitMb = 300;

void WriteAll(int fd, const Bytes& bytes)
{
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short write");
}

// A payload box of kPayloadBytes made of `unit` repeated, written a mebibyte at a time.
void WritePayloadBox(int fd, const char* type, const Bytes& unit)
{
    Bytes header;
    PutBE(header, 8 + kPayloadBytes, 4);
    PutText(header, type);
    WriteAll(fd, header);
    Bytes block;
    while (block.size() + unit.size() <= (1u << 20))
        Append(block, unit);
    for (std::uint64_t left = kPayloadBytes; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        WriteAll(fd, Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n)));
        left -= n;
    }
}

std::string WriteHostileRecording(const TempFolder& card)
{
    const std::string path = card / "FILE0001.MOV";
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path);
    WriteAll(fd, MovBytes({Ftyp(), DateBox("2012-05-06 10:20:30"),
                           Moov({VideoTrak(1000, kFortyNineDaysMs, 1920, 1080)})}));
    // A fix that wanders a little, so no two neighbours are the same point.
    std::vector<GpsSample> records;
    for (int i = 0; i < 64; ++i)
        records.push_back(Fix(2503.5 + (i % 8) * 0.01, 12130.0 + (i / 8) * 0.01, 60, 90));
    WritePayloadBox(fd, "gps0", GpsPayload(records));
    WritePayloadBox(fd, "gsen", GSensorPayload({{5, -6, 90}, {-40, 45, 80}}));
    ::close(fd);
    return path;
}

const TempFolder& Card()
{
    static const TempFolder card;
    static const std::string file = WriteHostileRecording(card);
    return card;
}

// Runs tavrel-cli with `args`, its output thrown away, and gives the
// child's peak resident memory in MB.
double PeakMegabytes(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {TAVREL_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start tavrel-cli");
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kB
}

void BM_CommandPeakMemory(benchmark::State& state, std::vector<std::string> args)
{
    const TempFolder& card = Card();
    const TempFolder out;
    for (std::string& a : args) {
        if (a == "CARD")
            a = card.Path();
        else if (a == "FILE")
            a = card / "FILE0001.MOV";
        else if (a == "OUT")
            a = out.Path();
    }
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMegabytes(args));
    state.counters["peak_MB"] = peak;
    if (peak > kLimitMb)
        state.SkipWithError("peak memory above 300 MB");
}

void BM_MapRoute(benchmark::State& state)
{
    const TempFolder& card = Card();
    const std::string path = card / "FILE0001.MOV";
    VideoFileInfo info;
    auto parser = ParserForName("FILE0001.MOV");
    parser->SetInfoTarget(&info);
    if (parser->Parse(path) != 0) {
        state.SkipWithError("the hostile recording did not parse");
        return;
    }
    const Telemetry telemetry = ReadTelemetry(path, info);
    std::size_t points = 0;
    for (auto _ : state)
        points = MapRoute(telemetry.fixes).size();
    state.counters["records"] = static_cast<double>(telemetry.fixes.size());
    state.counters["route_points"] = static_cast<double>(points);
}

} // namespace

BENCHMARK_CAPTURE(BM_CommandPeakMemory, probe, {"probe", "FILE"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, track, {"track", "FILE"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, track_json, {"track", "FILE", "--json"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, kml, {"kml", "FILE", "-o", "OUT"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, gpx, {"gpx", "FILE", "-o", "OUT"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, scan, {"scan", "CARD", "--json"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, near, {"near", "25.06", "121.5", "CARD"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, events, {"events", "CARD"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandPeakMemory, save, {"save", "CARD", "OUT"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapRoute)->Unit(benchmark::kMillisecond);
