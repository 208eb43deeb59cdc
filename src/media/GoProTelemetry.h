#pragma once

#include "media/ContainerLandmarks.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

class RecordingReader;

// The telemetry in GoPro's GPMF track.

// True, with `found` filled, when the boxes the walk met hold this family's telemetry.
bool SniffGoPro(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);

// Decodes the telemetry of the recording at `path` that SniffGoPro found.
void DecodeGoPro(const std::string& path, const VideoFileInfo& info, Telemetry& out);
