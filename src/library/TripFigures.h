#pragma once

#include "media/RecordingFile.h"
#include "media/Telemetry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a drive amounts to, from its GPS fixes.
struct TripFigures {
    double distanceKm = 0;
    std::int64_t drivingMs = 0;  // time of the steps the distance was driven in
    int topSpeedKmh = 0;
    double averageSpeedKmh = 0;  // distance over driving time
};

// Adds up the GPS tracks of a drive's recordings, given in time order, step
// by step from one fix to the next. A step adds its distance and its time
// together, or neither: it counts when the car moved through it, by the
// speeds of both fixes and by the way between them, so a tunnel without a
// fix counts its distance and its time, and a parked car's wandering fixes
// count nothing. Only fixes on the route count (the reading of the
// telemetry judged the others untrustworthy); a fix no later
// than the last one taken (recordings of one drive overlap by a second or
// two) was counted already; a fix that no car could have reached from the one
// before (faster than kMaxPlausibleKmh) is a receiver glitch and adds no
// distance, and neither does its way back.
class CTripCounter {
public:
    static constexpr double kMaxPlausibleKmh = 300;
    // Below this the car is taken to stand: receivers report a few km/h of
    // drift at rest.
    static constexpr int kMovingKmh = 3;

    // Fixes of a recording that started at `startTime` (seconds since 1970).
    void Add(std::span<const GpsFix> fixes, std::int64_t startTime);
    TripFigures Figures() const;

private:
    struct Point {
        double latitude = 0;
        double longitude = 0;
        std::int64_t timeMs = 0;
        bool moving = false;  // by the speed the receiver reported
    };

    bool Reachable(const Point& from, const Point& to) const;
    void AddFix(const Point& p);
    void AddStep(const Point& from, const Point& to);

    double distanceM = 0;
    std::int64_t drivingMs = 0;
    double topSpeedKmh = 0;
    std::optional<Point> last;      // the last fix taken into the distance
    std::optional<Point> rejected;  // the last fix taken for a glitch
};

// The figures of files first .. first + count - 1, reading their telemetry.
TripFigures GroupTripFigures(const std::vector<RecordingFile>& files, int first, int count);
