/*
 * Runs RunClipExport end to end against an ExportCard fixture of recordings. The outputs checked
 * are lossless per-camera clips, CSV and GPX track files, and a sha256 manifest, together with
 * splitting, cancelling, failure, overwrite and range checks. Each test gets its ExportRequest
 * from Request, which selects every output but the composed video into an "export" folder under a
 * fresh temporary folder, and then narrows it. Track files are checked by reading their speeds
 * back and comparing them with SpeedAt for each whole second of the range. Clips are checked
 * through helpers and command-line tools such as ffprobe and sha256sum, and failure cases expect
 * ok false with no export folder left behind.
 */
#include "ExportCard.h"

#include "export/ClipExport.h"
#include "media/CZel3gpParser.h"
#include "support/CFuseMount.h"
#include "media/GpsSample.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reduces paths to their file names, keeping the order, so a result's outputs can be compared with
// expected names.
std::vector<std::string> Names(const std::vector<fs::path>& files)
{
    std::vector<std::string> names;
    for (const fs::path& f : files)
        names.push_back(f.filename().string());
    return names;
}

// Skips the header and takes the fifth column (speed_kmh) of each line, truncated to an int. A
// line with fewer than five fields makes at() throw.
std::vector<int> CsvSpeeds(const std::string& csv)
{
    std::vector<int> speeds;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        speeds.push_back(static_cast<int>(std::stod(fields.at(4))));
    }
    return speeds;
}

// Takes each speed element in order and converts it from metres per second to km/h by ×3.6,
// rounded to nearest. For example, 2.7778 m/s gives 10.
std::vector<int> GpxSpeeds(const std::string& gpx)
{
    std::vector<int> speeds;
    const std::regex speed("<gpxtpx:speed>([0-9.]+)</gpxtpx:speed>");
    for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), speed); it != std::sregex_iterator(); ++it)
        speeds.push_back(static_cast<int>(std::lround(std::stod((*it)[1]) * 3.6)));
    return speeds;
}

// The speeds of the records whose whole second lies in [fromMs, toMs).
std::vector<int> SpeedsBetween(std::int64_t fromMs, std::int64_t toMs)
{
    std::vector<int> speeds;
    // Starts at the first whole second at or after fromMs, so 2500 rounds up to 3000 while 3000
    // stays. toMs is excluded, so 2500..6000 gives the seconds at 3000, 4000 and 5000.
    for (std::int64_t ms = (fromMs + 999) / 1000 * 1000; ms < toMs; ms += 1000)
        speeds.push_back(SpeedAt(ms));
    return speeds;
}

class ClipExportTest : public testing::Test {
protected:
    ExportRequest Request(std::int64_t fromMs, std::int64_t toMs) const
    {
        ExportRequest r;
        r.recordings = card.Recordings();
        r.fromMs = fromMs;
        r.toMs = toMs;
        // Every test starts from lossless clips, track files and a manifest, and switches outputs
        // off as needed.
        r.outputs = {.lossless = true, .composed = false, .track = true, .manifest = true};
        r.folder = out / "export";
        return r;
    }

    ExportCard card;
    // Declared before out, which is initialised from it, so this member order must be kept.
    fixtures::TempFolder outFolder;
    fs::path out = outFolder.Path();
};

struct RangeCase {
    const char* name;
    std::int64_t fromMs;
    std::int64_t toMs;
};

class LosslessRangeTest : public ClipExportTest, public testing::WithParamInterface<RangeCase> {};

// Each camera's clip is whole for the media tools, starts at the key frame
// at or before the start, and the player reads its telemetry: the records
// of what it really shows.
TEST_P(LosslessRangeTest, ClipsDecodeCoverTheRangeAndCarryTheirTelemetry)
{
    const RangeCase c = GetParam();
    const ExportResult result = RunClipExport(Request(c.fromMs, c.toMs), {}, {});
    ASSERT_TRUE(result.ok) << result.error;
    // fromMs rounded down to a multiple of ExportCard::kKeyFrameMs, which is where the clip is
    // expected to start.
    const std::int64_t keyFrameMs = c.fromMs / ExportCard::kKeyFrameMs * ExportCard::kKeyFrameMs;
    for (const char* clip : {"2012-05-06_10-00-0%d-front.mp4", "2012-05-06_10-00-0%d-rear.mov"}) {
        char name[64];
        // Output names carry the start second; in every case here it is a single digit (0, 1, 3 or
        // 9).
        std::snprintf(name, sizeof name, clip, static_cast<int>(c.fromMs / 1000));
        const fs::path path = out / "export" / name;
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(path));
        EXPECT_EQ(DecodeErrors(path), "");
        EXPECT_EQ(ProbeStreamTypes(path), "video,audio");
        ExpectClipLength(path, c.fromMs, c.toMs);

        VideoFileInfo info;
        CZel3gpParser parser;
        parser.SetInfoTarget(&info);
        ASSERT_EQ(parser.Parse(path.string()), 0);
        EXPECT_EQ(info.width, 320);
        // The clip starts at its key frame on the camera's clock, and holds
        // the GPS records (one a second) and G samples (ten) of what it shows.
        EXPECT_EQ(info.startTime, 1336291200 + keyFrameMs / 1000);
        // The clip's real length in milliseconds, used because it may start before fromMs.
        const auto shownMs = static_cast<std::int64_t>(std::lround(ProbeVideoSeconds(path) * 1000));
        // GPS records are 32 bytes, one per started second, and G samples 3 bytes, ten a second.
        // For example, 2600 ms shown gives 3 records and 26 samples.
        EXPECT_EQ(info.gpsSize / 32, (shownMs + 999) / 1000);
        EXPECT_EQ(info.gsensorSize / 3, (shownMs + 99) / 100);
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(info.gpsOffset));
        std::uint8_t first[32];
        in.read(reinterpret_cast<char*>(first), sizeof first);
        // The first GPS record must be the key frame's second, not the second of fromMs.
        EXPECT_EQ(GpsSample::Decode(first).speed, SpeedAt(keyFrameMs));
    }
}

// Test names come from RangeCase::name.
INSTANTIATE_TEST_SUITE_P(Ranges, LosslessRangeTest,
                         testing::Values(RangeCase{"AcrossAJoin", 3500, 6000}, RangeCase{"AtTheStart", 0, 2500},
                                         RangeCase{"AtTheEnd", 9000, 12000},
                                         RangeCase{"OverAllThree", 1000, 11000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClipExportTest, TrackFilesHoldExactlyTheRecordsOfTheRange)
{
    // Checks a range starting mid-second, one at the very start and one on the last second.
    for (const auto& [fromMs, toMs] : {std::pair{2500, 6000}, {0, 1000}, {11000, 12000}}) {
        SCOPED_TRACE(std::to_string(fromMs) + ".." + std::to_string(toMs));
        // Clears the previous iteration's output so that its files cannot satisfy this one.
        fs::remove_all(out / "export");
        ExportRequest request = Request(fromMs, toMs);
        // Only the track files are written, and baseName makes them track.csv and track.gpx.
        request.outputs = {.lossless = false, .composed = false, .track = true, .manifest = false};
        request.baseName = "track";
        const ExportResult result = RunClipExport(request, {}, {});
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(CsvSpeeds(ReadText(out / "export/track.csv")), SpeedsBetween(fromMs, toMs));
        EXPECT_EQ(GpxSpeeds(ReadText(out / "export/track.gpx")), SpeedsBetween(fromMs, toMs));
    }
}

TEST_F(ClipExportTest, CsvLinesCarryClockPositionAndGForce)
{
    ExportRequest request = Request(4000, 5000);
    request.outputs = {.lossless = false, .composed = false, .track = true, .manifest = false};
    request.baseName = "track";
    ASSERT_TRUE(RunClipExport(request, {}, {}).ok);
    // Recording 1's first record: 52.3 + 0.1 minutes N, G sample 0 of that second.
    EXPECT_EQ(ReadText(out / "export/track.csv"),
              "time,seconds,latitude,longitude,speed_kmh,heading_deg,g_x,g_y,g_z\n"
              "2012-05-06 10:00:04.000,0.000,52.501667,13.366667,10.0,90,0.000,0.011,1.000\n");
}

TEST_F(ClipExportTest, ManifestPassesSha256sumAndNamesRangeAndSources)
{
    const ExportResult result = RunClipExport(Request(3500, 6000), {}, {});
    ASSERT_TRUE(result.ok) << result.error;
    // Named after the range's start second: 3500 ms gives second 3.
    const fs::path manifest = out / "export/2012-05-06_10-00-03.sha256";
    // The manifest is the last file written.
    ASSERT_EQ(result.files.back(), manifest);
    // The check runs inside the export folder so that the listed names resolve there. It prints
    // "passed" only when sha256sum --strict accepts every line.
    EXPECT_EQ(CommandOutput("cd '" + (out / "export").string() + "' && sha256sum --strict -c '" +
                            manifest.string() + "' >/dev/null 2>&1 && echo passed"),
              "passed\n");
    const std::string text = ReadText(manifest);
    EXPECT_NE(text.find("# range 3.500 s to 6.000 s"), std::string::npos) << text;
    EXPECT_NE(text.find("# Tavrel "), std::string::npos);
    // 3.5..6 s draws on recordings 0 and 1 of both cameras, each listed by its normalised path
    // after two spaces. Recording 2 must not appear.
    for (const std::string& source : {card.FrontPath(0), card.FrontPath(1), card.RearPath(0), card.RearPath(1)})
        EXPECT_NE(text.find("  " + fs::path(source).lexically_normal().string() + "\n"), std::string::npos) << source;
    EXPECT_EQ(text.find(card.FrontPath(2)), std::string::npos);
    // Every output but the manifest itself is listed.
    for (std::size_t i = 0; i + 1 < result.files.size(); ++i)
        EXPECT_NE(text.find("  " + result.files[i].filename().string() + "\n"), std::string::npos);
}

TEST_F(ClipExportTest, MissingRearFileSplitsTheRearClip)
{
    // With rear recording 1 gone, the rear clip splits around the gap into 2..4 s and 8..10 s. The
    // expected order is clips first, then GPX, CSV and the manifest.
    fs::remove(card.RearPath(1));
    const ExportResult result = RunClipExport(Request(2000, 10000), {}, {});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Names(result.files),
              (std::vector<std::string>{"2012-05-06_10-00-02-front.mp4", "2012-05-06_10-00-02-rear.mov",
                                        "2012-05-06_10-00-02-rear-2.mov", "2012-05-06_10-00-02.gpx",
                                        "2012-05-06_10-00-02.csv", "2012-05-06_10-00-02.sha256"}));
    ExpectClipLength(result.files[1], 2000, 4000);
    ExpectClipLength(result.files[2], 8000, 10000);
    EXPECT_EQ(DecodeErrors(result.files[2]), "");
}

// One header cannot describe two picture sizes: the clip splits where the size changes.
TEST_F(ClipExportTest, ChangedPictureSizeSplitsTheClip)
{
    // Front recording 2 is made smaller, so 6..10 s needs two front files, the second one 160
    // pixels wide.
    card.ShrinkFront(2);
    ExportRequest request = Request(6000, 10000);
    request.cameras = ExportCameras::Front;
    request.outputs.manifest = request.outputs.track = false;
    const ExportResult result = RunClipExport(request, {}, {});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(Names(result.files),
              (std::vector<std::string>{"2012-05-06_10-00-06-front.mp4", "2012-05-06_10-00-06-front-2.mp4"}));
    EXPECT_EQ(CommandOutput("ffprobe -v error -select_streams v -show_entries stream=width -of csv=p=0 '" +
                            result.files[1].string() + "'"),
              "160\n");
    ExpectClipLength(result.files[0], 6000, 8000);
    EXPECT_EQ(DecodeErrors(result.files[1]), "");
}

TEST_F(ClipExportTest, CancelLeavesNothing)
{
    std::stop_source stop;
    // The progress callback asks to stop once past 30%. The result must then be cancelled and not
    // ok, with the folder gone.
    const ExportResult result =
        RunClipExport(Request(0, 12000), [&](double done) { if (done > 0.3) stop.request_stop(); }, stop.get_token());
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(out / "export"));
}

TEST_F(ClipExportTest, UnreadableRecordingIsNamed)
{
    // Replacing a rear recording with text makes that file the one the error must name.
    WriteText(card.RearPath(1), "not a video");
    const ExportResult result = RunClipExport(Request(0, 12000), {}, {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("FILE002R.MOV"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(out / "export"));
}

// The front clip fits on the 1 MiB card, the rear one does not: neither stays.
TEST_F(ClipExportTest, FullDiskLeavesNothing)
{
    // Mounts a small FAT image through FUSE as the export target.
    const auto mount = CFuseMount::FatImage(1024);
    TAVREL_REQUIRE_FUSE(mount);
    ExportRequest request = Request(0, 12000);
    request.folder = fs::path(mount->Path()) / "export";
    const ExportResult result = RunClipExport(request, {}, {});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_NE(result.error.find("-rear.mov: cannot"), std::string::npos) << result.error;
    // Nothing remains on the card, not even the front clip that did fit.
    EXPECT_TRUE(fs::is_empty(mount->Path()));
}

TEST_F(ClipExportTest, ExistingOutputIsKeptUnlessOverwriteIsAsked)
{
    ExportRequest request = Request(0, 2000);
    fs::create_directories(request.folder);
    // A 0..2000 export would write this CSV, and a file of that name is already there.
    const fs::path taken = request.folder / "2012-05-06_10-00-00.csv";
    WriteText(taken.string(), "mine");
    const ExportResult refused = RunClipExport(request, {}, {});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("exists"), std::string::npos);
    EXPECT_EQ(ReadText(taken), "mine");
    // Only the pre-existing file is in the folder, so the refused run wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(request.folder), fs::directory_iterator()), 1);

    request.overwrite = true;
    ASSERT_TRUE(RunClipExport(request, {}, {}).ok);
    // With overwrite set, the same request succeeds and replaces the file.
    EXPECT_NE(ReadText(taken), "mine");
}

TEST_F(ClipExportTest, RangeOutsideTheGroupIsRefused)
{
    // The range starts at 12000 ms, where the other tests' ranges end, and is expected to be
    // refused as outside.
    const ExportResult result = RunClipExport(Request(12000, 15000), {}, {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("outside"), std::string::npos) << result.error;
}

} // namespace
