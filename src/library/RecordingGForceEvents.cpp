#include "library/RecordingGForceEvents.h"

#include "library/GpsTrack.h"
#include "media/TelemetryPayload.h"

std::vector<PlacedGForceEvent> RecordingGForceEvents(const RecordingFile& file, const GForceThresholds& thresholds,
                                                     const GForceAxes& axes)
{
    std::vector<PlacedGForceEvent> placed;
    std::vector<std::uint8_t> payload;
    const std::string path = file.FullPath();
    if (!ReadGSensorPayload(path, file.info, payload))
        return placed;
    const std::vector<GForceEvent> events =
        FindGForceEvents(payload, GSensorSamplesPerSecond(file.info), thresholds, axes);
    if (events.empty())
        return placed;
    ReadGpsPayload(path, file.info, payload);
    const GpsTrack track(payload);
    const unsigned rate = GpsRecordsPerSecond(file.info);
    for (const GForceEvent& e : events) {
        PlacedGForceEvent p{e, std::nullopt};
        const auto record = static_cast<std::size_t>(e.ms * rate / 1000);
        if (record < track.Count()) {
            if (const GpsSample s = track.At(record); IsTrackPoint(s))
                p.position = GeoPoint{s.LatitudeDegrees(), s.LongitudeDegrees()};
        }
        placed.push_back(p);
    }
    return placed;
}
