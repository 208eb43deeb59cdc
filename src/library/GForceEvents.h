#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Axis convention of the camera's G-sensor, as its three curves are drawn
// (X yellow, Y green, Z red) and as the camera mounts behind the windscreen:
//   X (first value)  lateral, positive when the car turns right;
//   Y (second value) longitudinal, positive when the car speeds up and
//                    negative when it brakes;
//   Z (third value)  vertical, about +1 g at rest (gravity).
// Each axis is measured from its median over the recording, which takes out
// gravity on Z and the small tilt of a camera that is not mounted level.
enum class GForceEventKind { HarshBraking, HarshAcceleration, HardCornering, Bump };

// Thresholds in g on the deviation from an axis's median. The defaults are
// the values fleet and driving-test assessments call harsh.
struct GForceThresholds {
    double brakingG = 0.40;       // Y at or below -brakingG
    double accelerationG = 0.30;  // Y at or above +accelerationG
    double corneringG = 0.40;     // |X| at or above corneringG
    double bumpG = 0.50;          // |Z| at or above bumpG

    bool operator==(const GForceThresholds&) const = default;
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
// so that a pothole's jolt through the chassis is not taken for them.
inline constexpr std::int64_t kMinSustainedMs = 200;
// Runs of one kind closer than this are one event.
inline constexpr std::int64_t kMergeGapMs = 500;

// The events of a recording's G-sensor payload as stored (three signed bytes
// a sample), in time order. Nothing when the rate is not positive.
std::vector<GForceEvent> FindGForceEvents(std::span<const std::uint8_t> payload, double samplesPerSecond,
                                          const GForceThresholds& thresholds);
