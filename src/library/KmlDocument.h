#pragma once

#include "fs/TextSink.h"
#include "media/RecordingFile.h"
#include "media/Telemetry.h"

#include <span>
#include <string>

// The KML 2.2 document of a recording's GPS track: one blue line string
// through every fix on the route, longitude, latitude and altitude.
void WriteKmlDocument(const RecordingFile& file, std::span<const GpsFix> fixes, const TextSink& sink);
inline std::string KmlDocument(const RecordingFile& file, std::span<const GpsFix> fixes)
{
    return WholeText([&](const TextSink& sink) { WriteKmlDocument(file, fixes, sink); });
}
