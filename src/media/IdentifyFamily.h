#pragma once

#include "media/ContainerLandmarks.h"

class RecordingReader;

// The telemetry family of a MOV/MP4 recording without "gps0"/"gsen" boxes,
// told from the boxes its walk met. The cheap tests come first (an index
// before a walk of the tracks); a search of "mdat" for Novatek blocks that
// no index lists comes last.
FamilyFindings IdentifyFamily(RecordingReader& file, const ContainerLandmarks& seen);
