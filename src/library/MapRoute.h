#pragma once

#include "media/Telemetry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One point of the route the map draws: the index of the fix it comes from
// and its place in decimal degrees.
struct RoutePoint {
    std::size_t fix = 0;
    double latitude = 0;
    double longitude = 0;
};

// No screen shows more route points than this; a file may hold millions of
// records (or claim to), and the map draws every point it is sent.
inline constexpr std::size_t kMaxRoutePoints = 2000;

// The fixes on the route (GpsFix::onRoute) as the map draws them: every one while
// there are at most `maxPoints`, else at most `maxPoints` of them chosen to
// keep the route's shape (its ends and the points farthest off the line
// through the others).
std::vector<RoutePoint> MapRoute(std::span<const GpsFix> fixes, std::size_t maxPoints = kMaxRoutePoints);
