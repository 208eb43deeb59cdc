#pragma once

#include "fs/WalkFolder.h"
#include "media/FileStatus.h"
#include "media/RecordingFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// Fills file.info from the container at `path`, the parser chosen by the
// file's name, and the start time from another family's name when the
// container has none; true when it is a recording. `status` (may be null) gets
// what the parser learns of the file itself.
bool ParseRecording(RecordingFile& file, const std::string& path, FileStatus* status = nullptr);

// What is left of a recording its parser refused: the file itself, which an
// archive must still copy (a power cut leaves the last one without its index).
void MarkDamaged(RecordingFile& file, std::uint64_t size);

struct ScanResult {
    WalkOutcome outcome = WalkOutcome::Completed;
    std::vector<RecordingFile> files;  // in the order the walk met them
};

// The folder scan: every file below `folder` whose name passes the recording
// name rule, with its lock marks and the side files listed beside it; a
// video container that does not parse is kept as damaged. Side files are
// never offered as recordings, and another family's rear recording goes
// with its listed front one (ScanListing.h). Files below `skipped` (canonical; empty for none) are left
// out. It touches nothing but its result, so it may run on a thread of its
// own. `examined` (may be empty) is called once a file has been looked at,
// with the number of files examined before it: 0, 1, 2 and so on. A stopped
// scan returns what it had found so far.
ScanResult ScanRecordings(const std::string& folder, const std::filesystem::path& skipped, std::stop_token stop,
                          const std::function<void(int examined)>& examined);
