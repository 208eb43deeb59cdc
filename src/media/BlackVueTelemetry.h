#pragma once

#include "media/ContainerLandmarks.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

class RecordingReader;

// The telemetry in BlackVue's boxes and side files.

// True, with `found` filled, when the boxes the walk met hold this family's telemetry.
bool SniffBlackVue(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);

// Decodes the telemetry of the recording at `path` that SniffBlackVue found.
void DecodeBlackVue(const std::string& path, const VideoFileInfo& info, Telemetry& out);
