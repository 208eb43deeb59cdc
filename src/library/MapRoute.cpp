#include "library/MapRoute.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

// Before the shape is judged, a very long track is thinned evenly to this
// many points per point kept: far below what a pixel shows, and it bounds
// the work of the shape search whatever the file holds.
constexpr std::size_t kThinningFactor = 16;

// A point this close to the line (about a centimetre) is on it: the
// conversion from the stored minutes leaves rounding noise of that order.
constexpr double kOnTheLineDegrees = 1e-7;

// How far `p` lies from the line through `a` and `b`, in degrees.
double DistanceFromLine(const RoutePoint& p, const RoutePoint& a, const RoutePoint& b)
{
    const double dx = b.longitude - a.longitude;
    const double dy = b.latitude - a.latitude;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return std::hypot(p.longitude - a.longitude, p.latitude - a.latitude);
    return std::abs(dy * (p.longitude - a.longitude) - dx * (p.latitude - a.latitude)) / length;
}

// A stretch of the route between two kept points, with its point farthest
// off the line between them.
struct Stretch {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t farthest = 0;
    double distance = 0;

    bool operator<(const Stretch& other) const { return distance < other.distance; }
};

Stretch Measure(const std::vector<RoutePoint>& points, std::size_t first, std::size_t last)
{
    Stretch s{first, last, first, 0};
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = DistanceFromLine(points[i], points[first], points[last]);
        if (d > s.distance) {
            s.farthest = i;
            s.distance = d;
        }
    }
    return s;
}

std::vector<RoutePoint> TrackPoints(std::span<const GpsFix> fixes, std::size_t maxPoints)
{
    const auto count = static_cast<std::size_t>(
        std::count_if(fixes.begin(), fixes.end(), [](const GpsFix& f) { return f.onRoute; }));
    const std::size_t step = count / (maxPoints * kThinningFactor) + 1;
    std::vector<RoutePoint> points;
    points.reserve(count / step + 1);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        if (!fixes[i].onRoute)
            continue;
        // The last point is always kept: the route ends where the car stopped.
        if (seen++ % step == 0 || seen == count)
            points.push_back({i, fixes[i].latitude, fixes[i].longitude});
    }
    return points;
}

} // namespace

std::vector<RoutePoint> MapRoute(std::span<const GpsFix> fixes, std::size_t maxPoints)
{
    std::vector<RoutePoint> points = TrackPoints(fixes, maxPoints);
    if (points.size() <= maxPoints || maxPoints < 2)
        return points;
    // The stretch farthest off its line is split first, at its farthest
    // point, until the budget is spent or every stretch is straight.
    std::vector<bool> kept(points.size(), false);
    kept.front() = kept.back() = true;
    std::size_t keptCount = 2;
    std::priority_queue<Stretch> stretches;
    stretches.push(Measure(points, 0, points.size() - 1));
    while (keptCount < maxPoints && !stretches.empty() && stretches.top().distance > kOnTheLineDegrees) {
        const Stretch s = stretches.top();
        stretches.pop();
        kept[s.farthest] = true;
        ++keptCount;
        stretches.push(Measure(points, s.first, s.farthest));
        stretches.push(Measure(points, s.farthest, s.last));
    }
    std::vector<RoutePoint> route;
    route.reserve(keptCount);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (kept[i])
            route.push_back(points[i]);
    return route;
}
