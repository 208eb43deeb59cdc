#include "media/TrustFixes.h"

#include "media/GeoDistance.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool OnTheGlobe(const GpsFix& f)
{
    return std::abs(f.latitude) <= 90 && std::abs(f.longitude) <= 180;  // false for NaN
}

// Receivers that state whole seconds give several fixes a second the same
// time; a time that stays put while the recording moves on by a whole
// second is a stale row.
bool MovesOn(const GpsFix& from, const GpsFix& to)
{
    if (to.timeMs <= from.timeMs)
        return false;
    if (from.utcMs == 0 || to.utcMs == 0)
        return true;
    if (to.utcMs < from.utcMs)
        return false;
    return to.utcMs > from.utcMs || to.timeMs - from.timeMs < 1000;
}

// Judged on the recording's time line, which every family keeps; a
// receiver's clock may jump with the position it glitched on.
bool Reachable(const GpsFix& from, const GpsFix& to)
{
    const double seconds = static_cast<double>(to.timeMs - from.timeMs) / 1000;
    return HaversineMeters(from.latitude, from.longitude, to.latitude, to.longitude) <=
           kMaxPlausibleKmh / 3.6 * seconds + kPositionNoiseM;
}

// Fixes whose recording time goes backwards, taken out.
std::size_t RemoveOutOfOrder(std::vector<GpsFix>& fixes)
{
    std::optional<std::int64_t> latest;
    const auto out = std::remove_if(fixes.begin(), fixes.end(), [&latest](const GpsFix& f) {
        if (latest && f.timeMs < *latest)
            return true;
        latest = f.timeMs;
        return false;
    });
    const auto removed = static_cast<std::size_t>(fixes.end() - out);
    fixes.erase(out, fixes.end());
    return removed;
}

} // namespace

void TrustFixes(Telemetry& telemetry)
{
    std::vector<GpsFix>& fixes = telemetry.fixes;
    telemetry.dropped = RemoveOutOfOrder(fixes);
    GpsFix* last = nullptr;     // the last fix kept
    GpsFix* pending = nullptr;  // a fix the last one kept cannot reach, judged by the next one
    for (GpsFix& f : fixes) {
        f.onRoute = false;
        if (!f.fix)
            continue;
        if (!OnTheGlobe(f) || (last && !MovesOn(*last, f))) {
            ++telemetry.dropped;
            continue;
        }
        if (!last || Reachable(*last, f)) {
            // The pending fix was the odd one out, and stays dropped.
            f.onRoute = true;
            last = &f;
            pending = nullptr;
            continue;
        }
        if (pending && MovesOn(*pending, f) && Reachable(*pending, f)) {
            // Two fixes that agree with each other: the car is here, and
            // the pending one was on the route after all.
            pending->onRoute = true;
            --telemetry.dropped;
            f.onRoute = true;
            last = &f;
            pending = nullptr;
            continue;
        }
        ++telemetry.dropped;
        pending = &f;
    }
}
