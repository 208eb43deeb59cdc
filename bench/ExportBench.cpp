// Clip export: the lossless copy of a minute from both cameras across the
// join of two recordings, with the files already in the page cache.
#include "support/MovWriter.h"
#include "support/RecordingFixture.h"

#include "export/ClipExport.h"
#include "export/GroupRecordings.h"
#include "library/CRecordingLibrary.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A minute at a camera's size and rate, encoded once and kept in the build
// folder: 1080p at 25 frames and 12 Mbit/s in front, 720p at 8 Mbit/s behind.
fs::path Encoded(const std::string& name, const std::string& size, const std::string& bitrate)
{
    // Kept under TAVREL_BENCH_FIXTURES across runs: an existing file is returned as it is, so a
    // change to the command below takes effect only once the old file is removed.
    const fs::path path = fs::path(TAVREL_BENCH_FIXTURES) / name;
    if (fs::exists(path))
        return path;
    fs::create_directories(path.parent_path());
    // The encode writes a .part file that is renamed when done, so an interrupted encode never
    // leaves a file the exists check would take as finished.
    const std::string part = path.string() + ".part";
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size +
                                ":rate=25:duration=60 -f lavfi -i sine=sample_rate=48000:duration=60.2 "
                                "-c:v libx264 -preset ultrafast -b:v " + bitrate + " -g 25 -pix_fmt yuv420p "
                                "-c:a aac -f mov '" + part + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot encode the benchmark's recordings");
    fs::rename(part, path);
    return path;
}

// Each copy gets a MOV date box appended, built from hour 10 and `minute`, so the copies for
// minutes 0 and 1 carry start times a minute apart, one after the other.
void Place(const fs::path& encoded, const std::string& path, int minute)
{
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(encoded, path, fs::copy_options::overwrite_existing);
    const fixtures::Bytes date = fixtures::MovBytes({fixtures::DateBox(fixtures::At(10, minute, 0))});
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(date.data()), static_cast<std::streamsize>(date.size()));
}

void BM_LosslessMinuteOfBothCamerasAcrossAJoin(benchmark::State& state)
{
    const fixtures::TempFolder card;
    const fs::path front = Encoded("front-1080p.mov", "1920x1080", "12M");
    const fs::path rear = Encoded("rear-720p.mov", "1280x720", "8M");
    // Two minutes: front FILE0011.MOV and FILE0021.MOV in DCIM/MOVIEF, rear FILE001R.MOV and
    // FILE002R.MOV in DCIM/MOVIER.
    for (int minute = 0; minute < 2; ++minute) {
        const std::string number = std::to_string(minute + 1);
        Place(front, card / ("DCIM/MOVIEF/FILE00" + number + "1.MOV"), minute);
        Place(rear, card / ("DCIM/MOVIER/FILE00" + number + "R.MOV"), minute);
    }
    CRecordingLibrary library;
    library.Attach({});
    library.Load(card / "DCIM/MOVIEF", "");
    ExportRequest request;
    request.recordings = GroupRecordings(library, 0);
    // 30,000 to 90,000 ms is the last half of the first minute and the first half of the second,
    // crossing the join at 60,000 ms.
    request.fromMs = 30'000;
    request.toMs = 90'000;
    request.outputs.lossless = true;
    // Every iteration writes to the same folder, so later runs must overwrite the first one's
    // output.
    request.overwrite = true;
    const fixtures::TempFolder out;
    request.folder = out.Path();
    // Only the export is timed; the card, the library and the request are set up once before the
    // loop.
    for (auto _ : state) {
        const ExportResult result = RunClipExport(request, {}, {});
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(BM_LosslessMinuteOfBothCamerasAcrossAJoin)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
