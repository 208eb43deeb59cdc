#include "media/TrustFixes.h"
#include "media/ZelTelemetry.h"

#include <cmath>
#include <cstdlib>

// Decodes the input as both payloads of a recording and judges its fixes, as
// the player does when a recording opens, and checks what the displays rely
// on: fixes in time order, the route on the globe, G within the sensor's range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VideoFileInfo info;
    info.durationMs = 60'000;
    if (size > 0) {
        info.gpsRate = data[0] % 16;
        info.gsensorInfo = data[size - 1] % 128;
    }
    Telemetry t;
    DecodeZelPayloads({data, size}, {data, size}, info, t);
    const std::size_t decoded = t.fixes.size();
    TrustFixes(t);
    if (t.fixes.size() + t.dropped < decoded || t.dropped > decoded)
        std::abort();
    for (std::size_t i = 0; i < t.fixes.size(); ++i) {
        const GpsFix& f = t.fixes[i];
        if (i > 0 && f.timeMs < t.fixes[i - 1].timeMs)
            std::abort();
        if (f.onRoute && (!f.fix || !(std::abs(f.latitude) <= 90) || !(std::abs(f.longitude) <= 180)))
            std::abort();
        if (f.fix && (f.headingDegrees > 510 || f.speedKmh > 65535))
            std::abort();
    }
    for (const Acceleration& a : t.accelerations)
        if (std::fabs(a.x) > t.accelerationRangeG + 1.0 / 90)
            std::abort();
    return 0;
}
