#pragma once

#include "export/ExportRequest.h"
#include "media/Telemetry.h"

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// The composed output, made by the compose side of the export: the engine
// cuts the range into per-recording pieces and hands them over here.

// One recording's part of the range: [fromMs, toMs) of the file, in the file's
// own time. `rear` is empty when that recording has no rear file (or the
// export asks for the front camera only); `front` is empty when only the
// rear camera is asked for.
struct ComposeSegment {
    std::filesystem::path front;
    std::filesystem::path rear;
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};

struct ComposeJob {
    std::vector<ComposeSegment> segments;  // in order; together exactly the range
    ComposeLayout layout = ComposeLayout::PictureInPicture;
    PipCorner corner = PipCorner::BottomRight;
    ExportQuality quality = ExportQuality::Fast;
    bool speedInMph = false;
    // The overlay's data, timeMs counted from the start of the range: the
    // GPS fixes (speed, heading, UTC) and the G-sensor samples in g.
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
    // The camera's local clock at the start of the range, ms since 1970; 0 when unknown.
    std::int64_t startLocalMs = 0;
    std::filesystem::path output;  // the file to write (a temporary name; the engine renames it)
};

// Called with the share of the composed video done, 0..1.
using ComposeProgress = std::function<void(double done)>;

// Writes job.output as one H.264 MP4. False with `error` set (in plain
// words) on failure, or when `stop` was requested; the engine removes the
// file either way.
bool ComposeVideo(const ComposeJob& job, const ComposeProgress& progress, std::stop_token stop, std::string& error);
