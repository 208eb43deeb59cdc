/*
 * Compacts every recording's on-route GPS fixes into one shared vector and finds the passes of the
 * recordings that came within a radius of a point. Build reads each file's telemetry, and Add
 * appends its fixes with a range, start time and latitude bounds. One recording is kept per file,
 * in file order, even when it has no fixes, so a file index is also a recording index. Near
 * searches each recording for passes, joins passes that run on into the next recording, and sorts
 * the hits by time.
 */
#include "library/CPlaceIndex.h"

#include "media/GeoDistance.h"
#include "media/ReadTelemetry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kUnitsPerDegree = 1e7;

// Playing times are kept in 32 bits; no recording comes near 49 days.
PlaceFix ToPlaceFix(const GpsFix& f)
{
    // Negative times become 0 and longer ones the largest 32-bit value, instead of wrapping.
    const auto ms = std::clamp<std::int64_t>(f.timeMs, 0, std::numeric_limits<std::uint32_t>::max());
    // Rounded to units of 1e-7 degrees; 180 degrees is 1,800,000,000 units, which fits in an
    // int32.
    return PlaceFix{static_cast<std::int32_t>(std::lround(f.latitude * kUnitsPerDegree)),
                    static_cast<std::int32_t>(std::lround(f.longitude * kUnitsPerDegree)),
                    static_cast<std::uint32_t>(ms)};
}

} // namespace

void CPlaceIndex::Clear()
{
    recordings.clear();
    fixes.clear();
}

void CPlaceIndex::Build(const std::vector<RecordingFile>& files)
{
    Clear();
    for (const RecordingFile& f : files)
        Add(ReadTelemetry(f.FullPath(), f.info).fixes, f.info.startTime);
}

void CPlaceIndex::Add(std::span<const GpsFix> recordingFixes, std::int64_t startTime)
{
    Recording r;
    r.begin = fixes.size();
    r.startTime = startTime;
    // The bounds start inverted so the first fix sets both; a recording without fixes keeps them,
    // and SearchRecording skips it by its empty range.
    r.minLatitude = std::numeric_limits<std::int32_t>::max();
    r.maxLatitude = std::numeric_limits<std::int32_t>::min();
    for (const GpsFix& f : recordingFixes) {
        // Only fixes marked as on the route are kept, so Fixes and the drawn routes number only
        // these.
        if (!f.onRoute)
            continue;
        const PlaceFix fix = ToPlaceFix(f);
        fixes.push_back(fix);
        r.minLatitude = std::min(r.minLatitude, fix.latitude);
        r.maxLatitude = std::max(r.maxLatitude, fix.latitude);
    }
    r.end = fixes.size();
    recordings.push_back(r);
}

std::span<const PlaceFix> CPlaceIndex::Fixes(int file) const
{
    if (file < 0 || static_cast<std::size_t>(file) >= recordings.size())
        return {};
    const Recording& r = recordings[static_cast<std::size_t>(file)];
    return std::span<const PlaceFix>(fixes).subspan(r.begin, r.end - r.begin);
}

std::vector<PlaceHit> CPlaceIndex::Near(double latitude, double longitude, double radiusM) const
{
    return Near(latitude, longitude, radiusM, 0, static_cast<int>(recordings.size()));
}

std::vector<PlaceHit> CPlaceIndex::Near(double latitude, double longitude, double radiusM, int first, int count) const
{
    std::vector<PlaceHit> hits;
    // The negated comparison also rejects a NaN radius.
    if (!(radiusM >= 0) || !std::isfinite(latitude) || !std::isfinite(longitude))
        return hits;
    const std::size_t begin = static_cast<std::size_t>(std::max(first, 0));
    // Clipped to the recordings held, so an oversized count just runs to the last one.
    const std::size_t end = std::min(recordings.size(), begin + static_cast<std::size_t>(std::max(count, 0)));
    std::vector<Pass> passes;
    for (std::size_t file = begin; file < end; ++file)
        SearchRecording(static_cast<int>(file), latitude, longitude, radiusM, passes);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        // A pass the next recording goes on with is one pass, listed in the
        // recording where it came nearest.
        Pass pass = passes[i];
        // Example: a pass still inside at file 3's last fix and already inside at file 4's first
        // fix, with the files at most kMaxPassGapSeconds apart, gives one hit, the nearer of the
        // two closest fixes.
        while (i + 1 < passes.size() && pass.toLastFix && passes[i + 1].fromFirstFix &&
               Continues(pass.hit.file, passes[i + 1].hit.file)) {
            const Pass& next = passes[++i];
            if (next.hit.distanceM < pass.hit.distanceM)
                pass.hit = next.hit;
            pass.toLastFix = next.toLastFix;
        }
        hits.push_back(pass.hit);
    }
    std::sort(hits.begin(), hits.end(), [](const PlaceHit& a, const PlaceHit& b) {
        return a.TimeMs() != b.TimeMs() ? a.TimeMs() < b.TimeMs() : a.file < b.file;
    });
    return hits;
}

bool CPlaceIndex::Continues(int file, int next) const
{
    // Only adjacent files continue; both have fixes here, because each gave a pass.
    if (next != file + 1)
        return false;
    const Recording& a = recordings[static_cast<std::size_t>(file)];
    const Recording& b = recordings[static_cast<std::size_t>(next)];
    // The gap is measured in absolute time, from each recording's own start.
    const std::int64_t gapMs = FixTimeMs(b, fixes[b.begin]) - FixTimeMs(a, fixes[a.end - 1]);
    return gapMs <= static_cast<std::int64_t>(kMaxPassGapSeconds * 1000);
}

void CPlaceIndex::SearchRecording(int file, double latitude, double longitude, double radiusM,
                                  std::vector<Pass>& passes) const
{
    const Recording& r = recordings[static_cast<std::size_t>(file)];
    if (r.begin == r.end)
        return;
    // A fix further away in latitude alone than the radius cannot be inside
    // it; this cheap test spares the trigonometry for almost every fix.
    const double reach = radiusM / kMetersPerDegreeLatitude * kUnitsPerDegree + 1;
    const double target = latitude * kUnitsPerDegree;
    // The whole recording is skipped when its latitude bounds lie outside the band.
    if (target + reach < r.minLatitude || target - reach > r.maxLatitude)
        return;

    const auto maxGapMs = static_cast<std::int64_t>(kMaxPassGapSeconds * 1000);
    const PlaceFix* closest = nullptr;
    double closestM = 0;
    bool fromFirstFix = false;
    // Counts consecutive fixes outside the radius; each fix inside resets it.
    int outsideInARow = 0;
    const auto closePass = [&](bool toLastFix) {
        if (!closest)
            return;
        const PlaceFix& f = *closest;
        passes.push_back({{file, f.ms, r.startTime, closestM, f.LatitudeDegrees(), f.LongitudeDegrees()},
                          fromFirstFix,
                          toLastFix});
        closest = nullptr;
    };
    const auto distanceIfInside = [&](const PlaceFix& f) -> std::optional<double> {
        if (std::abs(f.latitude - target) > reach)
            return std::nullopt;
        const double d = HaversineMeters(latitude, longitude, f.LatitudeDegrees(), f.LongitudeDegrees());
        return d <= radiusM ? std::optional(d) : std::nullopt;
    };
    const PlaceFix* previous = nullptr;
    for (std::size_t i = r.begin; i < r.end; ++i) {
        const PlaceFix& f = fixes[i];
        // A receiver gap closes the current pass, even when the fixes on both sides of it are
        // inside.
        if (previous && static_cast<std::int64_t>(f.ms) - previous->ms > maxGapMs)
            closePass(false);
        previous = &f;
        const std::optional<double> d = distanceIfInside(f);
        if (!d) {
            // One fix off the road is a receiver glitch; two in a row, and
            // the car has left.
            if (++outsideInARow >= 2)
                closePass(false);
            continue;
        }
        outsideInARow = 0;
        // A new pass notes whether it began at the recording's first fix, so it can be joined with
        // the previous recording.
        if (!closest)
            fromFirstFix = i == r.begin;
        if (!closest || *d < closestM) {
            closest = &f;
            closestM = *d;
        }
    }
    // The pass reaches the last fix only if the final fix was inside; a single stray fix at the
    // very end also ends it there.
    closePass(outsideInARow == 0);
}
