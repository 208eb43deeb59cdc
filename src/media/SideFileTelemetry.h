#pragma once

#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

// The track of a recording whose container holds none, read from the file
// beside it that carries the video's base name: NMEA sentences (RMC with
// GGA) or a GPX track. `path` is the video's.
void DecodeNmeaFile(const std::string& path, const VideoFileInfo& info, Telemetry& out);
void DecodeGpxFile(const std::string& path, const VideoFileInfo& info, Telemetry& out);
