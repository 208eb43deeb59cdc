#pragma once

#include "media/VideoFileInfo.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What one export makes, from one group of continuous recordings. Times are
// milliseconds from the start of the group; the engine finds the recordings
// the range touches and cuts each camera's files to it.

enum class ExportCameras : std::uint8_t { Front, Rear, Both };

// The composed video: the rear picture inside the front one, in a corner, or
// both pictures side by side.
enum class ComposeLayout : std::uint8_t { PictureInPicture, SideBySide };
enum class PipCorner : std::uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// Encoder effort of the composed video: Fast keeps at least twice real time
// on a small machine and is the default; Small spends more time for smaller
// files.
enum class ExportQuality : std::uint8_t { Fast, Balanced, Small };

// One recording of the group, front camera first. `rear` is empty when the
// second camera's file is missing: the rear clip then stops before that
// recording and goes on in a second file after it, and the composed video
// has no rear picture there.
struct ExportRecording {
    std::filesystem::path front;
    std::filesystem::path rear;
    VideoFileInfo info;  // the front file's parse: duration, clock, telemetry
};

struct ExportOutputs {
    bool lossless = false;  // one file per camera, streams copied
    bool composed = false;  // one H.264 file of both pictures with the overlay
    bool track = false;     // GPX and CSV of the range's telemetry
    bool manifest = false;  // SHA-256 of every source and output
};

struct ExportRequest {
    std::vector<ExportRecording> recordings;  // the whole group, in order
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    ExportCameras cameras = ExportCameras::Both;
    ExportOutputs outputs;
    ComposeLayout layout = ComposeLayout::PictureInPicture;
    PipCorner corner = PipCorner::BottomRight;
    ExportQuality quality = ExportQuality::Fast;
    bool speedInMph = false;               // the overlay's unit, as the settings say
    std::filesystem::path folder;          // made when missing
    bool overwrite = false;                // an existing output is replaced only when set
    std::string baseName;                  // output names start with it; empty: from the range's clock time
};
