#pragma once

#include "library/TextSink.h"
#include "media/RecordingFile.h"

#include <cstdint>
#include <span>
#include <string>

// The KML 2.2 document of a recording's GPS track: one blue line string
// through every record with a usable fix, longitude, latitude and altitude.
void WriteKmlDocument(const RecordingFile& file, std::span<const std::uint8_t> gpsPayload, const TextSink& sink);
inline std::string KmlDocument(const RecordingFile& file, std::span<const std::uint8_t> gpsPayload)
{
    return WholeText([&](const TextSink& sink) { WriteKmlDocument(file, gpsPayload, sink); });
}
