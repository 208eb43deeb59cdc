#pragma once

#include "export/ExportRequest.h"
#include "fs/TextSink.h"
#include "media/Telemetry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The telemetry of a stretch of a group, cut from its recordings' decoded
// tracks (any camera family), for the track files, the overlay and the
// boxes a clip carries. This is the one place the export reads the
// library's telemetry.
struct RangeTelemetry {
    std::int64_t fromMs = 0;  // group time of the stretch's start; times below count from it
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
    double fixesPerSecond = 1;          // of the first recording with fixes
    double accelerationsPerSecond = 0;  // of the first recording with readings
};

// The fixes and readings whose time falls in [fromMs, toMs) of the group.
RangeTelemetry CutTelemetry(const std::vector<ExportRecording>& recordings, std::int64_t fromMs, std::int64_t toMs);

// The latest of `series` (in time order) at or before `timeMs`; null before the first.
template <class Timed>
const Timed* LatestAt(const std::vector<Timed>& series, std::int64_t timeMs)
{
    const auto after = std::upper_bound(series.begin(), series.end(), timeMs,
                                        [](std::int64_t t, const Timed& item) { return t < item.timeMs; });
    return after == series.begin() ? nullptr : &*(after - 1);
}

// The stretch's GPS track as GPX, named `name`; `startTime` is the
// recordings' clock at the stretch's start (seconds since 1970, 0 when unknown).
void WriteRangeGpx(const RangeTelemetry& telemetry, const std::string& name, std::int64_t startTime,
                   const TextSink& sink);
