#pragma once

#include "media/Telemetry.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

// The promises every family's decoder keeps on any input: positions on the
// globe, finite values, and no more records than the input's bytes could
// hold (memory stays bounded by the file).
inline void CheckTelemetry(const Telemetry& t, std::size_t inputSize)
{
    if (t.fixes.size() > inputSize || t.accelerations.size() > inputSize)
        std::abort();
    for (const GpsFix& f : t.fixes) {
        if (f.fix && (!(std::fabs(f.latitude) <= 90) || !(std::fabs(f.longitude) <= 180) || !std::isfinite(f.speedKmh) ||
                      !std::isfinite(f.headingDegrees) || !std::isfinite(f.altitude)))
            std::abort();
    }
    for (const Acceleration& a : t.accelerations) {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
            std::abort();
    }
    if (!std::isfinite(t.accelerationsPerSecond) || t.accelerationsPerSecond < 0)
        std::abort();
}
