#pragma once

#include <cstddef>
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
    // Set by ReadTelemetry: a fix whose position and time can be trusted, so
    // it belongs to the route, the place index and the trip figures.
    bool onRoute = false;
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

// A recording's decoded telemetry, both series in time order: ReadTelemetry
// hands out fixes whose timeMs never decreases (a fix that cannot be placed
// on the recording's time line is taken out and counted in `dropped`).
struct Telemetry {
    std::vector<GpsFix> fixes;
    // The last fix holds until this time; 0 when the decoder does not say,
    // and then for as long as the one before it held.
    std::int64_t fixesEndMs = 0;
    std::vector<Acceleration> accelerations;
    double accelerationsPerSecond = 0;  // 0 when there are none
    // The largest |g| the sensor can report on an axis; 0 when not known.
    // Readings at this value are the sensor's limit, not the true force.
    double accelerationRangeG = 0;
    // Fixes taken off the route as untrustworthy (see TrustFixes).
    std::size_t dropped = 0;
    TelemetryProblem problem = TelemetryProblem::None;
    std::uint64_t damagedAt = 0;
};
