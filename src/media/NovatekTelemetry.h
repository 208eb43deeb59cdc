#pragma once

#include "media/ContainerLandmarks.h"
#include "media/Telemetry.h"
#include "media/VideoFileInfo.h"

#include <string>

class RecordingReader;

// The telemetry in freeGPS blocks of Novatek-based cameras: one block per
// second, listed by the "moov/gps " index or, without one, placed on 32 KiB
// boundaries of "mdat". The blocks' dates come from the receiver and are UTC;
// GpsFix.timeMs counts from the first dated fix (by block order, one block
// per second, where a layout dates nothing).

// True, with `found` filled, when the boxes the walk met hold this family's
// telemetry. The start time is the first block's date (UTC); reading it
// costs no read beyond the one that recognises the block. SniffNovatekIndex
// follows the "moov/gps " index; SniffNovatekBlocks searches "mdat" when a
// file has no usable index, at a bounded but real cost, so it is tried last.
bool SniffNovatekIndex(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);
bool SniffNovatekBlocks(RecordingReader& file, const ContainerLandmarks& seen, FamilyFindings& found);

// Decodes the telemetry of the recording at `path` that a Novatek sniff found.
void DecodeNovatek(const std::string& path, const VideoFileInfo& info, Telemetry& out);
