#pragma once

#include "media/RecordingFile.h"

#include <string>
#include <string_view>
#include <vector>

// What a folder scan learns from the names it lists beside the recordings,
// without asking the file system again.

// A side file the scan met: its folder below the scanned root and its name.
struct ListedSideFile {
    std::string relativePath;
    std::string name;
};

// True for a side file's name (".gps", ".3gf", ".nmea", ".gpx"): telemetry
// beside a recording, never a recording itself.
bool IsSideFileName(std::string_view name);

// Marks in each recording's info.sideFiles the side files listed beside it
// with its base name, and takes the family from them where the container
// had none (TakeFamilyFromSideFiles).
void AttachSideFiles(std::vector<RecordingFile>& files, const std::vector<ListedSideFile>& sides);

// Another family's rear recording whose front one is listed too is that
// one's partner, not a recording of its own (as the present family's rear
// names never pass the name rule): it goes with the front one, and two
// listed cameras of one time would split every group.
void DropPairedRearRecordings(std::vector<RecordingFile>& files);
