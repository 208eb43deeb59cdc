#pragma once

#include "media/Telemetry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where one GPMF payload (one sample of the "gpmd" track) lies on the
// recording's time line. Its readings are spread evenly over its duration.
struct GpmfPayloadTime {
    std::int64_t startMs = 0;
    std::int64_t durationMs = 0;
};

// The readings decoded from one payload, in decoded units.
struct GpmfReadings {
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
};

// Decodes the GPS ("GPS9", else "GPS5" with "GPSU" and "GPSF") and the
// accelerometer ("ACCL") streams of one payload and appends their readings
// to `out`. A damaged item (a size that overruns its parent, a scale that
// does not fit its data, an unknown layout) is skipped with the rest kept.
// Returns false when the payload's structure could not be walked to its end.
bool DecodeGpmfPayload(const std::uint8_t* data, std::size_t size, const GpmfPayloadTime& time, GpmfReadings& out);
