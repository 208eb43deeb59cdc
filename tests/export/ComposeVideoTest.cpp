/*
 * Tests ComposeVideo, which cuts front and rear recordings to a range and renders them into one
 * 1280x720 picture with a text overlay. A shared set of small recordings is made once with ffmpeg,
 * with each second of the front camera in its own colour, so a composed frame's colour at a point
 * tells which file and second it came from. The output is decoded back to raw RGB at an eighth of
 * its size, and pixels are classified to the nearest fixture colour. ffprobe checks duration and
 * stored pictures, and tesseract reads the overlay text. Failure and cancel cases expect false, an
 * error naming the cause, and no output file.
 */
#include "export/ComposeVideo.h"

#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Frame rate of the front recordings and of the composed output; durations are checked to within
// one frame.
constexpr int kRate = 25;
constexpr double kFrameSeconds = 1.0 / kRate;
// The composed frame and the size it is decoded at for the colour checks.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Decoding at 160x90 makes each frame 43200 bytes of rgb24.
constexpr int kShrink = 8;

std::string Run(const std::string& command)
{
    std::string output;
    // popen runs the command through the shell, so paths go through Quoted. stderr is captured
    // only when the command redirects it.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0. A non-zero exit status from pclose makes the call throw, so a
    // failing command returns no output.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return output;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Two recordings per camera, 2 s each at 25 frames a second with a key frame
// every second and B-frames, so that a cut must decode from the key frame
// before it and reorder. Each second of the front camera has its own
// colour, telling which file and second a composed picture came from; the
// rear camera is magenta throughout, at another frame rate.
const fs::path& Recordings()
{
    // Static, so the folder and its files last for the whole run and are made only once.
    static fixtures::TempFolder folder;
    static const fs::path path = folder.Path();
    static std::once_flag made;
    std::call_once(made, [] {
        const auto make = [](const std::string& name, const std::string& first, const std::string& second, int rate) {
            // Each colour source is 320x180 and lasts 1 s; the two are concatenated into 2 s.
            const std::string source = ":s=320x180:r=" + std::to_string(rate) + ":d=1";
            // -g and -keyint_min equal to the rate, with -sc_threshold 0, force a key frame at
            // each second, and -bf 2 adds B-frames.
            Run("ffmpeg -nostdin -v error -y -f lavfi -i color=" + first + source + " -f lavfi -i color=" + second +
                source + " -filter_complex '[0][1]concat=n=2' -c:v libx264 -preset veryfast -bf 2 -g " +
                std::to_string(rate) + " -keyint_min " + std::to_string(rate) +
                " -sc_threshold 0 -pix_fmt yuv420p -f mov " + Quoted((path / name).string()));
        };
        make("F1.MOV", "red", "lime", kRate);
        make("F2.MOV", "blue", "yellow", kRate);
        // The rear runs at 30 frames a second, unlike the front's 25.
        make("R1.MOV", "magenta", "magenta", 30);
        make("R2.MOV", "magenta", "magenta", 30);
    });
    return path;
}

// A null name means no file for that camera, given as an empty path.
fs::path Recording(const char* name) { return name ? Recordings() / name : fs::path(); }

enum class Colour { Red, Lime, Blue, Yellow, Magenta, Black };

const char* Name(Colour c)
{
    // The order must match the Colour enum and the palette in Classify.
    static const char* const names[] = {"red", "lime", "blue", "yellow", "magenta", "black"};
    return names[static_cast<int>(c)];
}

// The nearest of the fixtures' colours.
Colour Classify(const std::uint8_t* rgb)
{
    // Uses the squared RGB distance, and the first of equal distances wins; the rows are in Colour
    // order.
    static const int palette[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 0, 0}};
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < 6; ++i) {
        int distance = 0;
        for (int k = 0; k < 3; ++k)
            distance += (rgb[k] - palette[i][k]) * (rgb[k] - palette[i][k]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<Colour>(best);
}

// Every picture of a video as the ffmpeg command line decodes it, shrunk.
class DecodedVideo {
public:
    DecodedVideo(const fs::path& video, const fs::path& work)
    {
        const fs::path raw = work / "frames.rgb";
        // Scales every frame to 160x90 and writes them back to back as packed rgb24.
        Run("ffmpeg -nostdin -v error -y -i " + Quoted(video.string()) + " -vf scale=" +
            std::to_string(kWidth / kShrink) + ":" + std::to_string(kHeight / kShrink) +
            " -f rawvideo -pix_fmt rgb24 " + Quoted(raw.string()));
        std::ifstream in(raw, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }

    // Counts whole frames only, so a short tail is ignored.
    int Frames() const { return static_cast<int>(bytes_.size() / kFrameBytes); }
    // The colour at a point of the full-size frame.
    Colour At(int frame, int x, int y) const
    {
        // Full-size coordinates are divided by 8 to index the shrunk frame. For example, the
        // centre (640,360) becomes pixel (80,45), at byte 21840 of the frame.
        const std::size_t offset = frame * kFrameBytes + ((y / kShrink) * (kWidth / kShrink) + x / kShrink) * 3;
        return Classify(reinterpret_cast<const std::uint8_t*>(bytes_.data()) + offset);
    }

private:
    static constexpr std::size_t kFrameBytes = (kWidth / kShrink) * (kHeight / kShrink) * 3;
    std::string bytes_;
};

double DurationSeconds(const fs::path& video)
{
    return std::stod(Run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quoted(video.string())));
}

// Pictures stored, whether an edit list hides some of them or not.
int StoredPictures(const fs::path& video)
{
    // -count_packets counts the packets read, which includes pictures an edit list would hide from
    // decoding.
    return std::stoi(Run("ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets "
                         "-of csv=p=0 " + Quoted(video.string())));
}

// What `ffmpeg -v error` says while decoding the whole file.
std::string DecodeErrors(const fs::path& video)
{
    // stderr is redirected into the captured output, so an empty string means a clean decode.
    return Run("ffmpeg -nostdin -v error -i " + Quoted(video.string()) + " -f null - 2>&1");
}

struct Piece {
    const char* front;
    const char* rear;
    std::int64_t fromMs;
    std::int64_t toMs;
};

// Each piece becomes a segment with paths into the shared recordings; a null rear stays an empty
// path.
ComposeJob Job(const std::vector<Piece>& pieces, const fs::path& output)
{
    ComposeJob job;
    for (const Piece& p : pieces)
        job.segments.push_back({Recording(p.front), Recording(p.rear), p.fromMs, p.toMs});
    job.output = output;
    return job;
}

std::int64_t RangeMs(const std::vector<Piece>& pieces)
{
    std::int64_t ms = 0;
    for (const Piece& p : pieces)
        ms += p.toMs - p.fromMs;
    return ms;
}

bool Compose(const ComposeJob& job, std::string& error)
{
    // Composes with no progress reporting and a stop token that can never be stopped.
    return ComposeVideo(job, [](double) {}, std::stop_token(), error);
}

// The middle of the picture, of the bottom right inset and of each half side by side.
constexpr int kCentreX = kWidth / 2;
constexpr int kCentreY = kHeight / 2;
// Centre of a 426x240 inset placed 20 pixels from the right and bottom edges: 1280-20-213 = 1047
// and 720-20-120 = 580.
constexpr int kInsetX = kWidth - 20 - 426 / 2;
constexpr int kInsetY = kHeight - 20 - 240 / 2;

struct Probe {
    int frame;
    int x;
    int y;
    Colour colour;
};

TEST(ComposeVideo, PicturesOfTheRangeInTheirPlaces)
{
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        ComposeLayout layout;
        PipCorner corner;
        std::vector<Probe> probes;
    };
    // At 25 frames a second each frame is 40 ms. 480 ms of lime gives frames 0–11, so frame 12 is
    // the first blue, and frame 25 at 1000 ms is the first lime. A start at 960 has one blue
    // frame, and 990 shows the red picture still on screen. With the inset top left, its centre is
    // (233,140). In the last case frames 0–9 come from the first 400 ms piece, and later frames
    // from the second piece, whose inset is black.
    const Case cases[] = {
        {"across the files: the cut at 0.48 s of the video",
         {{"F1.MOV", "R1.MOV", 1520, 2000}, {"F2.MOV", "R2.MOV", 0, 720}},
         ComposeLayout::PictureInPicture,
         PipCorner::BottomRight,
         {{0, kCentreX, kCentreY, Colour::Lime},
          {11, kCentreX, kCentreY, Colour::Lime},
          {12, kCentreX, kCentreY, Colour::Blue},
          {29, kCentreX, kCentreY, Colour::Blue},
          {0, kInsetX, kInsetY, Colour::Magenta},
          {29, kInsetX, kInsetY, Colour::Magenta}}},
        {"from the start of the group",
         {{"F1.MOV", "R1.MOV", 0, 1040}},
         ComposeLayout::PictureInPicture,
         PipCorner::BottomRight,
         {{0, kCentreX, kCentreY, Colour::Red}, {24, kCentreX, kCentreY, Colour::Red}, {25, kCentreX, kCentreY, Colour::Lime}}},
        {"to the end of the group, starting one frame before a new second",
         {{"F2.MOV", "R2.MOV", 960, 2000}},
         ComposeLayout::PictureInPicture,
         PipCorner::TopLeft,
         {{0, kCentreX, kCentreY, Colour::Blue},
          {1, kCentreX, kCentreY, Colour::Yellow},
          {25, kCentreX, kCentreY, Colour::Yellow},
          {0, 20 + 213, 20 + 120, Colour::Magenta},
          {0, kInsetX, kInsetY, Colour::Blue}}},
        {"a cut between two pictures starts with the one shown then",
         {{"F1.MOV", "R1.MOV", 990, 1390}},
         ComposeLayout::PictureInPicture,
         PipCorner::BottomRight,
         {{0, kCentreX, kCentreY, Colour::Red}, {1, kCentreX, kCentreY, Colour::Lime}}},
        {"side by side: front left, rear right, black above",
         {{"F1.MOV", "R1.MOV", 0, 400}},
         ComposeLayout::SideBySide,
         PipCorner::BottomRight,
         {{5, kWidth / 8, kCentreY, Colour::Red},
          {5, kWidth * 3 / 4, kCentreY, Colour::Magenta},
          {5, kCentreX, 40, Colour::Black}}},
        {"no rear file: the front picture alone, whole",
         {{"F1.MOV", nullptr, 0, 400}},
         ComposeLayout::SideBySide,
         PipCorner::BottomRight,
         {{5, kCentreX, kCentreY, Colour::Red}, {5, kInsetX, kInsetY, Colour::Red}, {5, kCentreX, 40, Colour::Red}}},
        {"the rear file of the second recording missing: a black inset there",
         {{"F1.MOV", "R1.MOV", 1600, 2000}, {"F2.MOV", nullptr, 0, 400}},
         ComposeLayout::PictureInPicture,
         PipCorner::BottomRight,
         {{5, kInsetX, kInsetY, Colour::Magenta}, {15, kInsetX, kInsetY, Colour::Black}, {15, kCentreX, kCentreY, Colour::Blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fixtures::TempFolder work;
        ComposeJob job = Job(c.pieces, work / "composed.mp4");
        job.layout = c.layout;
        job.corner = c.corner;
        std::string error;
        ASSERT_TRUE(Compose(job, error)) << error;

        EXPECT_EQ(DecodeErrors(job.output), "");
        const double rangeSeconds = static_cast<double>(RangeMs(c.pieces)) / 1000;
        // The composed length must be within one frame of the summed range.
        EXPECT_NEAR(DurationSeconds(job.output), rangeSeconds, kFrameSeconds);
        const DecodedVideo video(job.output, work.Path());
        EXPECT_NEAR(video.Frames(), rangeSeconds * kRate, 1);
        // Stored pictures must equal decoded ones, meaning nothing is hidden by an edit list.
        EXPECT_EQ(StoredPictures(job.output), video.Frames());
        for (const Probe& p : c.probes)
            EXPECT_STREQ(Name(video.At(p.frame, p.x, p.y)), Name(p.colour))
                << "frame " << p.frame << " at " << p.x << "," << p.y;
    }
}

// The text block as the OCR engine reads it, blanks collapsed.
std::string ReadText(const fs::path& video, int frame, const fs::path& work)
{
    const fs::path shot = work / "text.png";
    // Selects one frame by index and crops the 440x110 area at (10,10) where the text block is
    // expected.
    Run("ffmpeg -nostdin -v error -y -i " + Quoted(video.string()) + " -vf 'select=eq(n\\," + std::to_string(frame) +
        "),crop=440:110:10:10' -frames:v 1 " + Quoted(shot.string()));
    const std::string text = Run("tesseract " + Quoted(shot.string()) + " stdout 2>/dev/null");
    // Collapses line breaks and runs of spaces to single spaces, so the checks can search across
    // lines.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// A speed of 8 km/h, then 100 km/h from 0.6 s; the camera's clock at 10:20:30.5.
TEST(ComposeVideo, OverlayShowsTheClockSpeedHeadingAndG)
{
    fixtures::UseTimeZone("Europe/Berlin");
    struct Case {
        bool mph;
        const char* early;
        const char* late;
    };
    const Case cases[] = {
        {false, "8 km/h", "100 km/h"},
        {true, "5 MPH", "62 MPH"},  // the read-out's rule: 10/16 of km/h, truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mph ? "MPH" : "km/h");
        const fixtures::TempFolder work;
        ComposeJob job = Job({{"F1.MOV", "R1.MOV", 0, 1200}}, work / "composed.mp4");
        job.speedInMph = c.mph;
        job.startLocalMs = 1714983630'500;  // 2024-05-06 10:20:30.5 in Berlin
        // Fixes at 0 and 600 ms with headings 45 and 270, and G samples at 0 and 550 ms.
        job.fixes = {{0, 0, true, 52.5, 13.3, 40, 8, 45}, {600, 0, true, 52.5, 13.3, 40, 100, 270}};
        job.accelerations = {{0, 0.25, -0.5, 1.0}, {550, 1.5, 0, -0.75}};
        std::string error;
        ASSERT_TRUE(Compose(job, error)) << error;

        // At this frame the clock still reads 10:20:30, and the first fix and G sample apply.
        const std::string early = ReadText(job.output, 5, work.Path());  // 0.2 s
        EXPECT_NE(early.find("2024-05-06 10:20:30"), std::string::npos) << early;
        EXPECT_NE(early.find(std::string(c.early) + " 045"), std::string::npos) << early;
        EXPECT_NE(early.find("+0.25"), std::string::npos) << early;
        // Past 0.5 s the clock shows the next second, and the later fix and G sample apply.
        const std::string late = ReadText(job.output, 20, work.Path());  // 0.8 s
        EXPECT_NE(late.find("2024-05-06 10:20:31"), std::string::npos) << late;
        EXPECT_NE(late.find(std::string(c.late) + " 270"), std::string::npos) << late;
        EXPECT_NE(late.find("+1.50"), std::string::npos) << late;
    }
}

TEST(ComposeVideo, CancelAndFailureLeaveNoFile)
{
    const fixtures::TempFolder work;
    // A file that is not a recording, used for the unreadable cases.
    std::ofstream(work / "BROKEN.MOV") << "not a recording";
    struct Case {
        const char* what;
        std::vector<ComposeSegment> segments;
        bool cancel;
        const char* error;
    };
    const Case cases[] = {
        {"cancelled at the first progress report", {{Recording("F1.MOV"), Recording("R1.MOV"), 0, 2000}}, true,
         "cancelled"},
        {"a front file that cannot be read", {{work / "BROKEN.MOV", Recording("R1.MOV"), 0, 2000}}, false,
         "BROKEN.MOV"},
        {"a rear file that cannot be read, after a good recording",
         {{Recording("F1.MOV"), Recording("R1.MOV"), 0, 2000}, {Recording("F2.MOV"), work / "BROKEN.MOV", 0, 2000}},
         false, "BROKEN.MOV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComposeJob job;
        job.segments = c.segments;
        job.output = work / "composed.mp4";
        std::stop_source stop;
        // Requests a stop at the first progress report, but only in the cancel case.
        const auto progress = [&](double) {
            if (c.cancel)
                stop.request_stop();
        };
        std::string error;
        EXPECT_FALSE(ComposeVideo(job, progress, stop.get_token(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // No partial output may remain in any case.
        EXPECT_FALSE(fs::exists(job.output));
    }
}

} // namespace
