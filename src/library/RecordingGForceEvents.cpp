/*
 * Reads one recording's telemetry and finds its G-force events with the given thresholds and axes.
 * Each event then gets the GPS position at its time when one exists.
 */
#include "library/RecordingGForceEvents.h"

#include "media/FixAtTime.h"
#include "media/ReadTelemetry.h"

std::vector<PlacedGForceEvent> RecordingGForceEvents(const RecordingFile& file, const GForceThresholds& thresholds,
                                                     const GForceAxes& axes)
{
    std::vector<PlacedGForceEvent> placed;
    const Telemetry telemetry = ReadTelemetry(file.FullPath(), file.info);
    const std::vector<GForceEvent> events = FindGForceEvents(
        telemetry.accelerations, telemetry.accelerationsPerSecond, telemetry.accelerationRangeG, thresholds, axes);
    for (const GForceEvent& e : events) {
        PlacedGForceEvent p{e, std::nullopt};
        // An event gets no position when FixAtTime finds no fix or the fix found is off the route;
        // either way it stays in the list.
        if (const std::optional<std::size_t> at = FixAtTime(telemetry, e.ms)) {
            if (const GpsFix& f = telemetry.fixes[*at]; f.onRoute)
                p.position = GeoPoint{f.latitude, f.longitude};
        }
        placed.push_back(p);
    }
    return placed;
}
