#pragma once

#include "media/ContainerLandmarks.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

class RecordingReader;

// The telemetry in 70mai's GPS box.

// True, with `found` filled, when the boxes the walk met hold this family's telemetry.
bool SniffSeventyMai(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);

// Decodes the telemetry of the recording at `path` that SniffSeventyMai found.
void DecodeSeventyMai(const std::string& path, const VideoFileInfo& info, Telemetry& out);
