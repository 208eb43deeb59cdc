/*
 * Reads a recording's GPS and G-sensor payloads, decodes their whole fixed-size records into the
 * fixes and accelerations of a Telemetry, and turns fixes and accelerations back into records.
 * DecodeZel reads both payloads first and reports a failed read as damage at that payload's offset
 * before anything is decoded. DecodeZelPayloads then timestamps each record from the rates in the
 * VideoFileInfo. The encoders reverse the decode, clamping values to what a record can hold.
 */
#include "media/ZelTelemetry.h"

#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "media/LocalTime.h"
#include "media/NmeaDegrees.h"
#include "media/TelemetryPayload.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The playing time from which the instruments show record `index`: the
// first millisecond the window's lookup, trunc(ms * rate / 1000), maps to it.
std::int64_t RecordStartMs(std::size_t index, unsigned recordsPerSecond)
{
    // Rounds up so that trunc(start * rate / 1000) equals index; e.g. rate 3, index 1: (1000 + 2)
    // / 3 = 334, and trunc(334 * 3 / 1000) = 1 while 333 would map to 0. The rate is never 0 here,
    // since GpsRecordsPerSecond turns 0 into 1.
    return (static_cast<std::int64_t>(index) * 1000 + recordsPerSecond - 1) / recordsPerSecond;
}

// The record's date runs on the camera's clock, which is set to local time:
// it becomes UTC through the C library's rules for the local zone.
std::int64_t RecordUtcMs(const GpsSample& s)
{
    // A utcMs of 0 is taken as unknown time by TrustFixes, so an undated record is never judged
    // stale by its receiver time.
    if (!s.HasValidDate())
        return 0;
    const std::optional<std::int64_t> seconds =
        LocalTimeToEpoch({2000 + s.year, s.month, s.day, s.hour, s.minute, s.second});
    return seconds ? *seconds * 1000 : 0;
}

GpsFix DecodeFix(const GpsSample& s, std::int64_t timeMs)
{
    GpsFix f;
    f.timeMs = timeMs;
    f.utcMs = RecordUtcMs(s);
    f.fix = s.HasFix();
    // A record without a fix keeps its times but leaves the position fields at their defaults.
    if (!f.fix)
        return f;
    f.latitude = s.LatitudeDegrees();
    f.longitude = s.LongitudeDegrees();
    f.altitude = s.altitude;
    f.speedKmh = s.speed;
    f.headingDegrees = s.HeadingDegrees();
    return f;
}

void DecodeFixes(std::span<const std::uint8_t> payload, const VideoFileInfo& info, Telemetry& out)
{
    const unsigned rate = GpsRecordsPerSecond(info);
    // Integer division drops a trailing partial record.
    const std::size_t count = payload.size() / GpsSample::kSize;
    out.fixes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.fixes.push_back(DecodeFix(GpsSample::Decode(payload.data() + i * GpsSample::kSize), RecordStartMs(i, rate)));
    // The end is where the record after the last would start; e.g. 10 records at 1 per second end
    // at 10000 ms.
    if (count != 0)
        out.fixesEndMs = RecordStartMs(count, rate);
}

void DecodeAccelerations(std::span<const std::uint8_t> payload, const VideoFileInfo& info, Telemetry& out)
{
    const std::size_t count = payload.size() / GSensorSample::kSize;
    if (count == 0)
        return;
    const double rate = GSensorSamplesPerSecond(info);
    out.accelerationsPerSecond = rate;
    // The range is the decoded value of the largest stored sample.
    out.accelerationRangeG = GSensorSample::ToG(127);
    out.accelerations.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const GSensorSample s = GSensorSample::Decode(payload.data() + i * GSensorSample::kSize);
        // Samples are spread evenly, e.g. rate 10, sample 25 at 2500 ms; with no rate every sample
        // sits at 0.
        const auto timeMs = rate > 0 ? static_cast<std::int64_t>(static_cast<double>(i) * 1000 / rate) : 0;
        out.accelerations.push_back({timeMs, GSensorSample::ToG(s.x), GSensorSample::ToG(s.y), GSensorSample::ToG(s.z)});
    }
}

} // namespace

// A payload that does not lie wholly inside the file (a recording cut short)
// is left empty rather than decoded into meaningless records. One that
// cannot be read leaves the recording without telemetry, as a read error in
// its boxes leaves it unparsed.
void DecodeZel(const std::string& path, const VideoFileInfo& info, Telemetry& out)
{
    std::vector<std::uint8_t> gps;
    std::vector<std::uint8_t> gsensor;
    // GPS is read first: when it fails, the G-sensor payload is not read, and damagedAt names the
    // GPS offset.
    if (!ReadGpsPayload(path, info, gps)) {
        out.problem = TelemetryProblem::Damaged;
        out.damagedAt = info.gpsOffset;
        return;
    }
    if (!ReadGSensorPayload(path, info, gsensor)) {
        out.problem = TelemetryProblem::Damaged;
        out.damagedAt = info.gsensorOffset;
        return;
    }
    DecodeZelPayloads(gps, gsensor, info, out);
    // Only when neither track has a record; one empty track alone is no problem.
    if (out.fixes.empty() && out.accelerations.empty())
        out.problem = TelemetryProblem::NoTelemetry;
}

void DecodeZelPayloads(std::span<const std::uint8_t> gps, std::span<const std::uint8_t> gsensor,
                       const VideoFileInfo& info, Telemetry& out)
{
    DecodeFixes(gps, info, out);
    DecodeAccelerations(gsensor, info, out);
}


GpsSample EncodeZelFix(const GpsFix& fix)
{
    GpsSample s;
    // An unknown time leaves the date fields unset; the year must fit a byte counted from 2000.
    if (fix.utcMs > 0) {
        const LocalDateTime t = EpochToLocalTime(fix.utcMs / 1000);
        if (t.year >= 2000 && t.year < 2256) {
            s.year = static_cast<std::uint8_t>(t.year - 2000);
            s.month = static_cast<std::uint8_t>(t.month);
            s.day = static_cast<std::uint8_t>(t.day);
            s.hour = static_cast<std::uint8_t>(t.hour);
            s.minute = static_cast<std::uint8_t>(t.minute);
            s.second = static_cast<std::uint8_t>(t.second);
        }
    }
    if (!fix.fix)
        return s;
    s.flags = GpsSample::kFixFlag;
    s.latitude = DegreesToNmea(fix.latitude);
    s.longitude = DegreesToNmea(fix.longitude);
    s.altitude = static_cast<std::int32_t>(std::clamp(std::lround(fix.altitude), -100000L, 100000L));
    s.speed = static_cast<std::uint16_t>(std::clamp(std::lround(fix.speedKmh), 0L, 65535L));
    // Headings are stored in two-degree steps wrapped into 0..179; e.g. -10° gives -5, then 175,
    // which decodes to 350°; 359° rounds to 180 and wraps to 0.
    const long heading = std::lround(fix.headingDegrees / 2);
    s.heading = static_cast<std::uint8_t>(((heading % 180) + 180) % 180);
    return s;
}

GSensorSample EncodeZelAcceleration(const Acceleration& g)
{
    const auto stored = [](double value) {
        // Values past the signed byte saturate at 127 or -128 rather than wrapping.
        return static_cast<std::int8_t>(std::clamp(std::lround(value * GSensorSample::kUnitsPerG), -128L, 127L));
    };
    return {stored(g.x), stored(g.y), stored(g.z)};
}
