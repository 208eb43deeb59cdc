#pragma once

#include <functional>
#include <string>
#include <vector>

class CRecordingLibrary;

struct SaveOptions {
    bool lockedOnly = false;  // only the groups with a G or M lock
    bool overwrite = false;   // replace files already at the target instead of keeping them
};

struct SaveOutcome {
    int copied = 0;
    int kept = 0;                     // already at the target and not replaced
    std::vector<std::string> failed;  // source paths that could not be copied
};

// Copies the recordings of the loaded groups, each with its second camera's
// partner, below targetFolder: every file keeps its sub-folder below the
// scanned root and lands whole or not at all. `progress` (may be empty) hears
// (files done, files in all) after each file.
SaveOutcome SaveRecordings(const CRecordingLibrary& library, const std::string& targetFolder,
                           const SaveOptions& options, const std::function<void(int, int)>& progress);
