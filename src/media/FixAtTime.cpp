/*
 * Maps a playing time to the GPS fix that covers it by a binary search over the time-ordered
 * fixes, and estimates the fix rate from the first and last fix times.
 */
#include "media/FixAtTime.h"

#include <algorithm>

namespace {

constexpr std::int64_t kLoneFixMs = 1000;

// Called only when there is at least one fix. Fixes at 4000 and 5000 ms with no stated end make
// the last one hold until 6000 ms.
std::int64_t LastFixEndMs(const Telemetry& t)
{
    if (t.fixesEndMs != 0)
        return t.fixesEndMs;
    const std::vector<GpsFix>& fixes = t.fixes;
    const std::int64_t last = fixes.back().timeMs;
    if (fixes.size() < 2)
        return last + kLoneFixMs;
    return last + (last - fixes[fixes.size() - 2].timeMs);
}

} // namespace

std::optional<std::size_t> FixAtTime(const Telemetry& telemetry, std::int64_t ms)
{
    const std::vector<GpsFix>& fixes = telemetry.fixes;
    if (fixes.empty() || ms < fixes.front().timeMs)
        return std::nullopt;
    const auto after =
        std::upper_bound(fixes.begin(), fixes.end(), ms, [](std::int64_t t, const GpsFix& f) { return t < f.timeMs; });
    const auto index = static_cast<std::size_t>(after - fixes.begin()) - 1;
    // Only a time at or after the last fix's start can run past its end; every earlier time lies
    // inside some fix's span.
    if (after == fixes.end() && ms >= LastFixEndMs(telemetry))
        return std::nullopt;
    return index;
}

double FixesPerSecond(const Telemetry& telemetry)
{
    const std::vector<GpsFix>& fixes = telemetry.fixes;
    if (fixes.size() < 2 || fixes.back().timeMs <= fixes.front().timeMs)
        return 1;
    // Eleven fixes from 0 to 10000 ms give 10 * 1000 / 10000 = 1 fix per second.
    return static_cast<double>(fixes.size() - 1) * 1000 / static_cast<double>(fixes.back().timeMs - fixes.front().timeMs);
}
