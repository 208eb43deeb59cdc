#pragma once

#include <cstdint>
#include <vector>

// One position report of a recording in decoded units, whatever the camera
// stored: degrees, km/h and UTC.
struct GpsFix {
    std::int64_t timeMs = 0;    // from the start of the recording
    std::int64_t utcMs = 0;     // the receiver's clock, ms since 1970 UTC; 0 when not stated
    bool fix = false;           // the receiver had a position; the fields below are empty otherwise
    double latitude = 0;        // degrees, north positive
    double longitude = 0;       // degrees, east positive
    double altitude = 0;        // metres
    double speedKmh = 0;
    double headingDegrees = 0;  // clockwise from north
};

// One accelerometer reading in g.
struct Acceleration {
    std::int64_t timeMs = 0;  // from the start of the recording
    double x = 0;
    double y = 0;
    double z = 0;
};

// Why a recording has no usable track.
enum class TelemetryProblem : std::uint8_t {
    None,
    NoTelemetry,  // the camera stored none
    Encrypted,    // stored in a form that cannot be read without the maker's key
    Damaged,      // the track could not be read from `damagedAt` on
};

// A recording's decoded telemetry, both series in time order.
struct Telemetry {
    std::vector<GpsFix> fixes;
    std::vector<Acceleration> accelerations;
    double accelerationsPerSecond = 0;  // 0 when there are none
    TelemetryProblem problem = TelemetryProblem::None;
    std::uint64_t damagedAt = 0;
};
