#pragma once

#include "media/ContainerLandmarks.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

class RecordingReader;

// The telemetry in freeGPS blocks of Novatek-based cameras.

// True, with `found` filled, when the boxes the walk met hold this family's telemetry.
bool SniffNovatek(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);

// Decodes the telemetry of the recording at `path` that SniffNovatek found.
void DecodeNovatek(const std::string& path, const VideoFileInfo& info, Telemetry& out);
