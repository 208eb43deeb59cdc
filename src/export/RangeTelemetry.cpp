#include "export/RangeTelemetry.h"

#include "library/GpxDocument.h"
#include "media/GSensorSample.h"
#include "media/GpsSample.h"
#include "media/LocalTime.h"
#include "media/TelemetryPayload.h"

namespace {

// The receiver's date is on the camera's local clock.
std::int64_t UtcMs(const GpsSample& s)
{
    if (!s.HasValidDate())
        return 0;
    const auto t = LocalTimeToEpoch({2000 + s.year, s.month, s.day, s.hour, s.minute, s.second});
    return t ? *t * 1000 : 0;
}

GpsFix Decoded(const GpsSample& s, std::int64_t timeMs)
{
    GpsFix fix{.timeMs = timeMs, .utcMs = UtcMs(s), .fix = s.IsUsablePosition()};
    if (fix.fix) {
        fix.latitude = s.LatitudeDegrees();
        fix.longitude = s.LongitudeDegrees();
        fix.altitude = s.altitude;
        fix.speedKmh = s.speed;
        fix.headingDegrees = s.HeadingDegrees() % 360;
    }
    return fix;
}

// Appends the records of one recording that fall in the range; `startMs`
// is the recording's place in the group.
void CutRecording(const ExportRecording& r, std::int64_t startMs, std::int64_t toMs, RangeTelemetry& out)
{
    const std::string path = r.front.string();
    std::vector<std::uint8_t> payload;
    if (ReadGpsPayload(path, r.info, payload)) {
        const double perSecond = GpsRecordsPerSecond(r.info);
        for (std::size_t i = 0; i + GpsSample::kSize <= payload.size(); i += GpsSample::kSize) {
            const auto t = startMs + static_cast<std::int64_t>(static_cast<double>(i / GpsSample::kSize) * 1000 / perSecond);
            if (t < out.fromMs || t >= toMs)
                continue;
            out.gpsRecords.insert(out.gpsRecords.end(), payload.begin() + static_cast<std::ptrdiff_t>(i),
                                  payload.begin() + static_cast<std::ptrdiff_t>(i + GpsSample::kSize));
            out.fixes.push_back(Decoded(GpsSample::Decode(payload.data() + i), t - out.fromMs));
        }
        if (out.gpsRate == 0)
            out.gpsRate = r.info.gpsRate;
    }
    if (ReadGSensorPayload(path, r.info, payload)) {
        const double perSecond = GSensorSamplesPerSecond(r.info);
        for (std::size_t i = 0; perSecond > 0 && i + GSensorSample::kSize <= payload.size(); i += GSensorSample::kSize) {
            const auto t = startMs + static_cast<std::int64_t>(static_cast<double>(i / GSensorSample::kSize) * 1000 / perSecond);
            if (t < out.fromMs || t >= toMs)
                continue;
            out.gsensorSamples.insert(out.gsensorSamples.end(), payload.begin() + static_cast<std::ptrdiff_t>(i),
                                      payload.begin() + static_cast<std::ptrdiff_t>(i + GSensorSample::kSize));
            const GSensorSample s = GSensorSample::Decode(payload.data() + i);
            out.accelerations.push_back(
                {t - out.fromMs, GSensorSample::ToG(s.x), GSensorSample::ToG(s.y), GSensorSample::ToG(s.z)});
        }
        if (out.gsensorInfo == 0)
            out.gsensorInfo = r.info.gsensorInfo;
    }
}

} // namespace

RangeTelemetry CutTelemetry(const std::vector<ExportRecording>& recordings, std::int64_t fromMs, std::int64_t toMs)
{
    RangeTelemetry out;
    out.fromMs = fromMs;
    std::int64_t startMs = 0;
    for (const ExportRecording& r : recordings) {
        const std::int64_t endMs = startMs + r.info.durationMs;
        if (endMs > fromMs && startMs < toMs)
            CutRecording(r, startMs, toMs, out);
        startMs = endMs;
    }
    return out;
}

void WriteRangeGpx(const RangeTelemetry& telemetry, const std::string& name, std::int64_t startTime,
                   const TextSink& sink)
{
    RecordingFile file;
    file.name = name;
    file.info.startTime = startTime;
    file.info.gpsRate = telemetry.gpsRate;
    WriteGpxDocument(file, telemetry.gpsRecords, sink);
}
