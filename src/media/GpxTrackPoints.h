#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One "trkpt" of a GPX document as written: its position and the children
// a track point may carry.
struct GpxTrackPoint {
    double latitude = 0;
    double longitude = 0;
    std::optional<double> elevation;      // metres
    std::optional<std::int64_t> utcMs;    // ms since 1970 UTC
    std::optional<double> speedMs;        // m/s, from "speed" in any namespace
    std::optional<double> courseDegrees;  // from "course" in any namespace
    bool noFix = false;                   // "<fix>none</fix>"
};

// Walks the track points of a GPX document in order. A point whose
// position is missing or not a number is skipped; comments are passed over.
// The walk looks at each byte a bounded number of times, whatever the markup.
class GpxTrackPoints {
public:
    explicit GpxTrackPoints(std::string_view text) : text_(text) {}
    bool Next(GpxTrackPoint& point);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "YYYY-MM-DDThh:mm:ss[.fff][Z|+hh:mm|-hh:mm]" as ms since 1970 UTC; a time
// without zone is UTC, as GPX prescribes.
std::optional<std::int64_t> ParseIsoTime(std::string_view text);
