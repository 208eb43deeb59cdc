#pragma once

#include <functional>
#include <string>
#include <vector>

class CRecordingLibrary;

struct SaveOptions {
    bool lockedOnly = false;  // only the groups with a G or M lock
    bool overwrite = false;   // replace files already at the target instead of keeping them
};

struct SavedFile {
    std::string source;
    std::string target;
};

struct FailedFile {
    std::string source;
    std::string reason;  // the system's text
};

struct SaveOutcome {
    int copied = 0;                   // under their own names, new or replaced
    std::vector<std::string> kept;    // target paths that already held the same bytes
    std::vector<SavedFile> renamed;   // saved under a free name beside a different file
    std::vector<FailedFile> failed;
};

// Copies the recordings of the loaded groups, damaged ones too, each with its
// second camera's partner and their side files, below targetFolder: every file keeps its
// sub-folder below the scanned root and lands whole or not at all. A file at
// the target is kept only when it holds the same bytes; a different one (the
// camera numbers anew after a format) is replaced with `overwrite`, else the
// copy takes a free name beside it. A target inside the source is left out
// of the scan by the caller (CRecordingLibrary::SkipFolder). `progress` (may
// be empty) hears (files done, files in all) after each file.
SaveOutcome SaveRecordings(const CRecordingLibrary& library, const std::string& targetFolder,
                           const SaveOptions& options, const std::function<void(int, int)>& progress);
