#pragma once

#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <cstddef>
#include <string>
#include <string_view>

// The track of a recording whose container holds none, read from the file
// beside it that carries the video's base name: NMEA sentences (RMC with
// GGA) or a GPX track. `path` is the video's. A side file is read only as
// far as a recording of the video's length can plausibly fill it.
void DecodeNmeaFile(const std::string& path, const VideoFileInfo& info, Telemetry& out);
void DecodeGpxFile(const std::string& path, const VideoFileInfo& info, Telemetry& out);

// The same for the text of a side file, keeping at most `maxFixes` fixes.
// The first fix is at the recording's start: the files carry no other link
// to the video's time line.
void DecodeNmeaText(std::string_view text, std::size_t maxFixes, Telemetry& out);
void DecodeGpxText(std::string_view text, std::size_t maxFixes, Telemetry& out);
