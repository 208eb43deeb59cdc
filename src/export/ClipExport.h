#pragma once

#include "export/ExportRequest.h"

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// Called from the exporting thread with the share done so far, 0..1, rising.
using ExportProgress = std::function<void(double done)>;

struct ExportResult {
    bool ok = false;
    bool cancelled = false;                    // stopped through the stop token
    std::string error;                         // what went wrong, in plain words; empty when ok or cancelled
    std::vector<std::filesystem::path> files;  // every file written, when ok
};

// Makes every output the request asks for, in the request's folder, named
// after the base name: BASE-front.mp4 and BASE-rear.mp4 (.mov when the sound
// is PCM, which MP4 cannot hold; BASE-rear-2.mp4 after a missing file or a
// change of picture format), BASE-composed.mp4, BASE.gpx, BASE.csv and
// BASE.sha256, in that order in the result. Each
// output is written under a temporary name and renamed into place at the
// end, so a cancel, a failure or a full disk leaves none of them behind (nor
// a folder the export made). An existing output refuses the whole export
// before anything is written, unless the request allows overwriting.
// Blocking; run it on a worker thread and stop it through `stop`.
ExportResult RunClipExport(const ExportRequest& request, const ExportProgress& progress, std::stop_token stop);

// The names the export would write, without touching the disk: for the
// dialog's preview and the overwrite question.
std::vector<std::filesystem::path> PlannedOutputs(const ExportRequest& request);
