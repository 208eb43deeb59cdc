// The composed video of an export: one minute of a 1080p front camera and a
// 720p rear one, across two recordings each, into 1280 x 720 H.264 with the
// overlay. Reports the real-time factor (minutes of video per minute of
// waiting), the processor time and the peak memory of the process. The
// recordings are made once with the ffmpeg command line and kept in
// $TMPDIR/tavrel-compose-bench for later runs. The peak memory is the
// process's so far: the first case's figure is its own.
//   build/bench/tavrel_bench --benchmark_filter=Compose
#include "export/ComposeEncoder.h"
#include "export/ComposeVideo.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kRecordingMs = 40'000;
constexpr std::int64_t kRangeMs = 60'000;

fs::path MediaFolder()
{
    const char* base = std::getenv("TMPDIR");
    return fs::path(base && *base ? base : "/tmp") / "tavrel-compose-bench";
}

// A camera-like recording: moving pictures, H.264 High profile at a
// camera's bit rate, a key frame a second.
fs::path Recording(const std::string& name, const char* size, const char* bitRate)
{
    const fs::path path = MediaFolder() / name;
    if (fs::exists(path))
        return path;
    fs::create_directories(MediaFolder());
    const fs::path partial = path.string() + ".part";
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + std::string(size) +
                                ":rate=30:duration=" + std::to_string(kRecordingMs / 1000) +
                                " -c:v libx264 -preset veryfast -b:v " + bitRate +
                                " -g 30 -pix_fmt yuv420p -f mov '" + partial.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    fs::rename(partial, path);
    return path;
}

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ComposeMinute(benchmark::State& state)
{
    const auto quality = static_cast<ExportQuality>(state.range(0));
    const fs::path front1 = Recording("front1.mov", "1920x1080", "12M");
    const fs::path front2 = Recording("front2.mov", "1920x1080", "12M");
    const fs::path rear1 = Recording("rear1.mov", "1280x720", "6M");
    const fs::path rear2 = Recording("rear2.mov", "1280x720", "6M");
    const std::int64_t fromMs = kRecordingMs * 2 - kRangeMs;

    ComposeJob job;
    job.segments = {{front1, rear1, fromMs, kRecordingMs}, {front2, rear2, 0, kRangeMs - (kRecordingMs - fromMs)}};
    job.quality = quality;
    job.startLocalMs = 1714983630'000;
    for (std::int64_t ms = 0; ms < kRangeMs; ms += 100) {
        job.fixes.push_back({ms, 0, true, 52.5, 13.3, 40, static_cast<double>(ms / 1000), static_cast<double>(ms / 200 % 360)});
        job.accelerations.push_back({ms, 0.01 * static_cast<double>(ms % 100), -0.1, 1.0});
    }
    job.output = MediaFolder() / "composed.mp4";

    double wallSeconds = 0;
    double processorSeconds = 0;
    for (auto _ : state) {
        const double processorBefore = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!ComposeVideo(job, {}, {}, error))
            state.SkipWithError(error.c_str());
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        processorSeconds = ProcessorSeconds() - processorBefore;
    }
    state.SetLabel(EncoderPreset(quality));
    state.counters["realtime_x"] = static_cast<double>(kRangeMs) / 1000.0 / wallSeconds;
    state.counters["cpu_s"] = processorSeconds;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["output_MB"] = static_cast<double>(fs::file_size(job.output)) / 1e6;
    fs::remove(job.output);
}

} // namespace

// One run each: a minute of video takes tens of seconds.
BENCHMARK(ComposeMinute)
    ->Arg(static_cast<int>(ExportQuality::Fast))
    ->Arg(static_cast<int>(ExportQuality::Balanced))
    ->Arg(static_cast<int>(ExportQuality::Small))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
