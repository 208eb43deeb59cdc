/*
 * Builds the export tests' card and the probes that check what an export wrote. Each recording
 * copies one cached ffmpeg-encoded MOV and appends telemetry boxes, so all recordings share their
 * picture and sound but differ in start time, GPS speed and G-sensor values. Recordings() reads
 * the front folder back through CRecordingLibrary and groups it as the export does. The probes run
 * ffprobe or ffmpeg through the shell and parse their standard output.
 */
#include "ExportCard.h"

#include "library/CRecordingLibrary.h"
#include "export/GroupRecordings.h"
#include "support/ByteWriter.h"
#include "support/MovWriter.h"
#include "support/RecordingFixture.h"
#include "support/ParseFile.h"
#include "support/TelemetryBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Throws on any nonzero status, so a missing or failing ffmpeg stops the test's setup instead of
// leaving no fixture.
void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// Encodes one camera's recording once for all tests (each test runs in a
// process of its own): written under a temporary name, then renamed, so a
// file found there is whole.
std::string Encoded(const char* name, const char* audio, const char* size = "320x180", const char* frames = "-bf 0")
{
    const fs::path path = fs::path(TAVREL_EXPORT_FIXTURES) / name;
    if (fs::exists(path))
        return path;
    fs::create_directories(path.parent_path());
    // The process id in the temporary name keeps two test processes encoding at once from writing
    // the same file.
    const fs::path part = path.string() + "." + std::to_string(::getpid());
    // -g 10 -keyint_min 10 -sc_threshold 0 at rate 10 puts a key frame every 10 frames, that is
    // every 1000 ms (kKeyFrameMs); `frames` defaults to no B-frames.
    Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + std::string(size) + ":rate=10:duration=4 "
        "-f lavfi -i sine=frequency=440:sample_rate=16000:duration=4.2 "
        "-c:v libx264 -preset ultrafast " + std::string(frames) + " -g 10 -keyint_min 10 -sc_threshold 0 -pix_fmt yuv420p "
        "-c:a " + std::string(audio) + " -f mov '" + part.string() + "'");
    fs::rename(part, path);
    return path;
}

// Speed is recording x 10 + second, e.g. 23 for the last second of recording 2, as SpeedAt
// expects; 40 G-sensor samples make 4 s at the rate of 10 set in the boxes.
fixtures::Bytes TelemetryBoxes(int recording)
{
    using namespace fixtures;
    std::vector<GpsSample> gps;
    for (int s = 0; s < 4; ++s)
        gps.push_back(Fix(5230.0 + recording * 0.1 + s * 0.01, 1322.0, recording * 10 + s, 90));
    std::vector<GSensorSample> g;
    for (int i = 0; i < 40; ++i)
        g.push_back({static_cast<std::int8_t>(i % 10), static_cast<std::int8_t>(recording), 90});
    // A knock at 10:00:06, 2 s into the second recording.
    if (recording == 1)
        g[20].x = g[21].x = 100;
    // The date box gives 10:00:00, 10:00:04 and 10:00:08 for recordings 0, 1 and 2.
    return MovBytes({DateBox(At(10, 0, 4 * recording)), GSensorRateBox(10), GSensorBox(GSensorPayload(g)),
                     GpsRateBox(1), GpsBox(GpsPayload(gps))});
}

// Overwrites an existing file so ShrinkFront can replace a recording, then appends the boxes after
// the encoded data.
void WriteRecording(const std::string& encoded, const std::string& path, int recording)
{
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(encoded, path, fs::copy_options::overwrite_existing);
    const fixtures::Bytes boxes = TelemetryBoxes(recording);
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(boxes.data()), static_cast<std::streamsize>(boxes.size()));
}

} // namespace

ExportCard::ExportCard()
{
    fixtures::UseTimeZone("Europe/Berlin");
    for (int r = 0; r < kRecordings; ++r) {
        // Encoded only encodes on its first call; later recordings copy the cached file.
        WriteRecording(Encoded("front.mov", "aac"), FrontPath(r), r);
        WriteRecording(Encoded("rear.mov", "pcm_s16le", "320x180", "-bf 2 -b_strategy 0"), RearPath(r), r);
    }
}

void ExportCard::ShrinkFront(int recording)
{
    // A cache name of its own keeps the 320 x 180 front encoding intact.
    WriteRecording(Encoded("front-160x90.mov", "aac", "160x90"), FrontPath(recording), recording);
}

std::string ExportCard::FrontPath(int recording) const
{
    // Recording 0 gives DCIM/MOVIEF/FILE0011.MOV, recording 2 gives FILE0031.MOV.
    return folder / ("DCIM/MOVIEF/FILE00" + std::to_string(recording + 1) + "1.MOV");
}

std::string ExportCard::RearPath(int recording) const
{
    return folder / ("DCIM/MOVIER/FILE00" + std::to_string(recording + 1) + "R.MOV");
}

std::vector<ExportRecording> ExportCard::Recordings() const
{
    CRecordingLibrary library;
    library.Attach({});
    // Only the front folder is loaded.
    library.Load(folder / "DCIM/MOVIEF", "");
    return GroupRecordings(library, 0);
}

// popen captures standard output only; standard error goes to the test's own.
std::string CommandOutput(const std::string& command)
{
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 4096> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    ::pclose(pipe);
    return out;
}

double ProbeDurationSeconds(const std::string& path)
{
    // std::stod throws when ffprobe prints nothing usable, e.g. for an unreadable file.
    return std::stod(CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'"));
}

double ProbeVideoSeconds(const std::string& path)
{
    // The video stream's own duration, which can be shorter than the file's when the sound runs
    // longer.
    return std::stod(CommandOutput("ffprobe -v error -select_streams v -show_entries stream=duration -of csv=p=0 '" +
                                   path + "'"));
}

void ExpectClipLength(const std::string& path, std::int64_t fromMs, std::int64_t toMs)
{
    const double seconds = ProbeDurationSeconds(path);
    // For 3500..6000 ms: wanted 2.5 s, accepted 2.35 to 3.65 s.
    const double wanted = static_cast<double>(toMs - fromMs) / 1000;
    EXPECT_GE(seconds, wanted - 0.15) << path;
    EXPECT_LE(seconds, wanted + static_cast<double>(ExportCard::kKeyFrameMs) / 1000 + 0.15) << path;
}

std::string ProbeStreamTypes(const std::string& path)
{
    // paste -sd, joins ffprobe's one type per line into one comma-separated line.
    std::string types =
        CommandOutput("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + path + "' | paste -sd,");
    while (!types.empty() && types.back() == '\n')
        types.pop_back();
    return types;
}

std::string DecodeErrors(const std::string& path)
{
    // ffmpeg reports decode errors on standard error, hence 2>&1; -f null - decodes everything and
    // discards it.
    return CommandOutput("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1");
}
