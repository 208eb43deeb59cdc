#pragma once

#include "fs/TextSink.h"
#include "media/RecordingFile.h"
#include "media/Telemetry.h"

#include <span>
#include <string>

// The GPX 1.1 track of a recording: the same points as the KML export, each
// with elevation, UTC time, and speed (m/s) and course (degrees) in the
// widely read Garmin track point extension, since GPX 1.1 itself has neither.
void WriteGpxDocument(const RecordingFile& file, std::span<const GpsFix> fixes, const TextSink& sink);
inline std::string GpxDocument(const RecordingFile& file, std::span<const GpsFix> fixes)
{
    return WholeText([&](const TextSink& sink) { WriteGpxDocument(file, fixes, sink); });
}
