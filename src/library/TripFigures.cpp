#include "library/TripFigures.h"

#include "media/GeoDistance.h"
#include "media/ReadTelemetry.h"

#include <algorithm>
#include <cmath>

void CTripCounter::Add(std::span<const GpsFix> fixes, std::int64_t startTime)
{
    for (const GpsFix& f : fixes) {
        if (!f.onRoute)
            continue;
        if (f.speedKmh <= kMaxPlausibleKmh)
            topSpeedKmh = std::max(topSpeedKmh, f.speedKmh);
        AddFix({f.latitude, f.longitude, startTime * 1000 + f.timeMs, f.speedKmh >= kMovingKmh});
    }
}

bool CTripCounter::Reachable(const Point& from, const Point& to) const
{
    const double seconds = static_cast<double>(to.timeMs - from.timeMs) / 1000;
    return HaversineMeters(from.latitude, from.longitude, to.latitude, to.longitude) <=
           kMaxPlausibleKmh / 3.6 * seconds;
}

void CTripCounter::AddStep(const Point& from, const Point& to)
{
    const double metres = HaversineMeters(from.latitude, from.longitude, to.latitude, to.longitude);
    const std::int64_t ms = to.timeMs - from.timeMs;
    // Both ends report moving, and the way between them was driven at a
    // moving pace: a car that stood in a garage without a fix between two
    // slow fixes did not drive those minutes.
    if (!from.moving || !to.moving || metres * 3600 < kMovingKmh * static_cast<double>(ms))
        return;
    distanceM += metres;
    drivingMs += ms;
}

void CTripCounter::AddFix(const Point& p)
{
    if (!last) {
        last = p;
        return;
    }
    if (p.timeMs <= (rejected ? rejected->timeMs : last->timeMs))
        return;
    if (Reachable(*last, p)) {
        AddStep(*last, p);
        last = p;
        rejected.reset();
        return;
    }
    // Two fixes in a row that agree with each other but not with the last
    // one taken: that one was the glitch, and the drive goes on from here.
    if (rejected && Reachable(*rejected, p)) {
        AddStep(*rejected, p);
        last = p;
        rejected.reset();
        return;
    }
    rejected = p;
}

TripFigures CTripCounter::Figures() const
{
    TripFigures f;
    f.distanceKm = distanceM / 1000;
    f.drivingMs = drivingMs;
    f.topSpeedKmh = static_cast<int>(std::lround(topSpeedKmh));
    if (drivingMs > 0)
        f.averageSpeedKmh = f.distanceKm / (static_cast<double>(drivingMs) / 3600000);
    return f;
}

TripFigures GroupTripFigures(const std::vector<RecordingFile>& files, int first, int count)
{
    CTripCounter counter;
    const int end = std::min<int>(first + count, static_cast<int>(files.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        const RecordingFile& f = files[static_cast<std::size_t>(i)];
        counter.Add(ReadTelemetry(f.FullPath(), f.info).fixes, f.info.startTime);
    }
    return counter.Figures();
}
