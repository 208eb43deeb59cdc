#pragma once

#include "library/GForceEvents.h"
#include "media/RecordingFile.h"

#include <optional>
#include <vector>

struct GeoPoint {
    double latitude = 0;   // decimal degrees
    double longitude = 0;
};

// An event with where the car was: the GPS fix of the event's time, when
// that fix is on the route.
struct PlacedGForceEvent {
    GForceEvent event;
    std::optional<GeoPoint> position;
};

// The G-force events of one recording, read from its file. Empty when the
// recording has no G-sensor track or the file cannot be read.
std::vector<PlacedGForceEvent> RecordingGForceEvents(const RecordingFile& file, const GForceThresholds& thresholds,
                                                     const GForceAxes& axes = {});
