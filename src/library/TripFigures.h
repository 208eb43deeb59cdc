#pragma once

#include "media/RecordingFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a drive amounts to, from its GPS fixes.
struct TripFigures {
    double distanceKm = 0;
    std::int64_t drivingMs = 0;  // time the car moved, by the fixes' speeds
    int topSpeedKmh = 0;
    double averageSpeedKmh = 0;  // distance over driving time
};

// Adds up the GPS tracks of a drive's recordings, given in time order.
// Records without a fix count for nothing; a fix that no car could have
// reached from the one before (faster than kMaxPlausibleKmh) is a receiver
// glitch and adds no distance, and neither does its way back.
class CTripCounter {
public:
    static constexpr double kMaxPlausibleKmh = 300;
    // Below this the car is taken to stand: receivers report a few km/h of
    // drift at rest.
    static constexpr int kMovingKmh = 3;

    void Add(std::span<const std::uint8_t> gpsPayload, unsigned recordsPerSecond, std::int64_t startTime);
    TripFigures Figures() const;

private:
    struct Point {
        double latitude = 0;
        double longitude = 0;
        std::int64_t timeMs = 0;
    };

    bool Reachable(const Point& from, const Point& to) const;
    void AddFix(const Point& p);

    double distanceM = 0;
    std::int64_t drivingMs = 0;
    int topSpeedKmh = 0;
    std::optional<Point> last;      // the last fix taken into the distance
    std::optional<Point> rejected;  // the last fix taken for a glitch
};

// The figures of files first .. first + count - 1, reading their GPS payloads.
TripFigures GroupTripFigures(const std::vector<RecordingFile>& files, int first, int count);
