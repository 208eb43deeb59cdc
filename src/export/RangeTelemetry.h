#pragma once

#include "export/ExportRequest.h"
#include "library/TextSink.h"
#include "media/Telemetry.h"

#include <cstdint>
#include <string>
#include <vector>

// The telemetry of a stretch of a group, cut from its recordings: the
// camera's own records for the boxes a clip carries, and the same records
// decoded for the track files and the overlay. This is the one place the
// export reads the library's telemetry.
struct RangeTelemetry {
    std::int64_t fromMs = 0;  // group time of the stretch's start; decoded times count from it
    std::vector<std::uint8_t> gpsRecords;  // whole records as stored
    std::uint32_t gpsRate = 0;             // the rate word as stored; 0 when none was
    std::vector<std::uint8_t> gsensorSamples;
    std::uint32_t gsensorInfo = 0;
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
};

// The records whose time falls in [fromMs, toMs) of the group. A record's
// time is its place in its recording's track at the track's rate.
RangeTelemetry CutTelemetry(const std::vector<ExportRecording>& recordings, std::int64_t fromMs, std::int64_t toMs);

// The stretch's GPS track as GPX, named `name`; `startTime` is the
// recordings' clock at the stretch's start (seconds since 1970, 0 when unknown).
void WriteRangeGpx(const RangeTelemetry& telemetry, const std::string& name, std::int64_t startTime,
                   const TextSink& sink);
