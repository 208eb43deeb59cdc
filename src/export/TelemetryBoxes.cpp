#include "export/TelemetryBoxes.h"

#include "library/TimeText.h"
#include "media/ZelTelemetry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32BE(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void AppendBox(Bytes& out, const char (&type)[5], const std::uint8_t* payload, std::size_t size)
{
    PutU32BE(out, static_cast<std::uint32_t>(8 + size));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload, payload + size);
}

void AppendRateBox(Bytes& out, const char (&type)[5], std::uint32_t word)
{
    const std::uint8_t le[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    AppendBox(out, type, le, sizeof le);
}

// Records per second the boxes can state: at least one, at most what the rate byte holds.
std::uint8_t RateByteFor(double perSecond)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(perSecond), 1L, 255L));
}

// Samples `series` at `rate` a second over `lengthMs`: record k holds what
// held at k / rate seconds, so the records line up with the clip's picture
// whatever times the camera wrote them at.
template <class Timed, class Record, class Encode>
Bytes Resampled(const std::vector<Timed>& series, unsigned rate, std::int64_t lengthMs, Encode encode)
{
    Bytes out;
    std::uint8_t bytes[Record::kSize];
    for (std::int64_t k = 0; k * 1000 / rate < lengthMs; ++k) {
        const Timed* held = LatestAt(series, k * 1000 / rate);
        encode(held).Encode(bytes);
        out.insert(out.end(), bytes, bytes + sizeof bytes);
    }
    return out;
}

} // namespace

bool AppendTelemetryBoxes(const std::filesystem::path& clip, const RangeTelemetry& telemetry, std::int64_t lengthMs,
                          std::int64_t startTime, std::string& error)
{
    Bytes boxes;
    // The date comes first: the parser takes the start from the first
    // dated GPS record only when there is none.
    if (startTime != 0) {
        const std::string date = LocalTimeText(startTime, "%Y-%m-%d %H:%M:%S");
        AppendBox(boxes, "IDIT", reinterpret_cast<const std::uint8_t*>(date.data()), date.size());
    }
    if (!telemetry.accelerations.empty()) {
        const std::uint8_t rate = RateByteFor(telemetry.accelerationsPerSecond);
        const Bytes samples = Resampled<Acceleration, GSensorSample>(
            telemetry.accelerations, rate, lengthMs,
            [](const Acceleration* g) { return g ? EncodeZelAcceleration(*g) : GSensorSample{}; });
        AppendRateBox(boxes, "gsea", rate);
        AppendBox(boxes, "gsen", samples.data(), samples.size());
    }
    if (!telemetry.fixes.empty()) {
        const std::uint8_t rate = RateByteFor(telemetry.fixesPerSecond);
        const Bytes records = Resampled<GpsFix, GpsSample>(telemetry.fixes, rate, lengthMs, [](const GpsFix* fix) {
            // A fix kept off the route stays off it in the clip.
            GpsFix shown = fix ? *fix : GpsFix{};
            shown.fix = shown.fix && shown.onRoute;
            return EncodeZelFix(shown);
        });
        AppendRateBox(boxes, "gpsa", rate);
        AppendBox(boxes, "gps0", records.data(), records.size());
    }
    std::ofstream out(clip, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(boxes.data()), static_cast<std::streamsize>(boxes.size()));
    out.close();
    if (!out) {
        error = std::string("cannot add the telemetry: ") + std::strerror(errno);
        return false;
    }
    return true;
}
