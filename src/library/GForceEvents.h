#pragma once

#include "media/Telemetry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The events are judged in the car's directions:
//   lateral       positive when the car turns right;
//   longitudinal  positive when the car speeds up, negative when it brakes;
//   vertical      positive upwards (about +1 g at rest: gravity).
// Which of the sensor's three stored values (X, Y, Z, as its curves are
// drawn yellow, green and red) carries each direction, and which way it
// points, depends on how the camera is built and mounted: GForceAxes says,
// by default X lateral, Y longitudinal and Z vertical, all pointing as above.
// Each axis is measured from its median over the recording, which takes out
// gravity on the vertical and the small tilt of a camera that is not
// mounted level.
enum class GForceEventKind { HarshBraking, HarshAcceleration, HardCornering, Bump, Impact };

// Thresholds in g on the deviation from an axis's median. The defaults are
// the values fleet and driving-test assessments call harsh. A threshold
// beyond what the sensor can show on that side of its rest value (a sensor
// that stops at 1.41 g shows a vertical axis at +1 g only 0.41 g upwards) is
// lowered to the end of the range: a jolt that drives the sensor to its
// limit counts.
struct GForceThresholds {
    double brakingG = 0.40;       // longitudinal at or below -brakingG, sustained
    double accelerationG = 0.30;  // longitudinal at or above +accelerationG, sustained
    double corneringG = 0.40;     // |lateral| at or above corneringG, sustained
    double bumpG = 0.50;          // |vertical| at or above bumpG
    double impactG = 0.80;        // |lateral| or |longitudinal| at or above impactG, short

    bool operator==(const GForceThresholds&) const = default;
};

// The stored axis of each direction of the car, and its sign.
struct GForceAxes {
    enum Direction { kLateral, kLongitudinal, kVertical };
    std::array<int, 3> stored = {0, 1, 2};  // by direction: 0 X, 1 Y, 2 Z
    std::array<int, 3> sign = {1, 1, 1};    // by direction: -1 when the axis points the other way

    bool operator==(const GForceAxes&) const = default;
};

struct GForceEvent {
    GForceEventKind kind = GForceEventKind::Bump;
    std::size_t sample = 0;    // the sample of the peak
    std::int64_t ms = 0;       // playing time of the peak
    std::int64_t durationMs = 0;
    double peakG = 0;          // signed deviation at the peak: braking is negative
};

// The stable name of a kind, as the command line prints it.
std::string_view GForceEventName(GForceEventKind kind);

// Braking, acceleration and cornering last: they must hold for this long,
// so that a pothole's jolt through the chassis is not taken for them. A
// horizontal jolt shorter than this is an impact: a knock or a collision.
inline constexpr std::int64_t kMinSustainedMs = 200;
// A manoeuvre that dips below its threshold for less than this goes on; two
// short jolts stay two, however close.
inline constexpr std::int64_t kMergeGapMs = 500;

// The events of a recording's G-sensor readings, evenly spaced at
// `samplesPerSecond`, in time order. `rangeG` is the largest |g| the sensor
// shows (Telemetry::accelerationRangeG; 0 when not known, and then no
// threshold is lowered). Nothing when the rate is not positive.
std::vector<GForceEvent> FindGForceEvents(std::span<const Acceleration> samples, double samplesPerSecond,
                                          double rangeG, const GForceThresholds& thresholds,
                                          const GForceAxes& axes = {});
