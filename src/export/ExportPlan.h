#pragma once

#include "export/ClipPart.h"
#include "export/ExportRequest.h"

#include <cstdint>
#include <string>
#include <vector>

// One lossless file to write: a run of one camera and its output name.
struct PlannedClip {
    ClipRun run;
    std::string name;
};

// What a request comes to: the range kept inside the group, the files each
// camera's clips join, and every output's name.
struct ExportPlan {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    std::string baseName;
    std::vector<PlannedClip> clips;
    std::vector<ClipPart> composedFront;  // the front camera's parts (empty paths where missing)
    std::vector<ClipPart> composedRear;
    std::vector<std::filesystem::path> sources;  // every recording the range uses
    std::string composedName, gpxName, csvName, manifestName;  // empty when not asked for
};

// False with `error` set when the request cannot be done: no output asked
// for, an empty range or one outside the group, a recording that cannot be
// opened, no file of the asked cameras in the range.
bool PlanExport(const ExportRequest& request, ExportPlan& plan, std::string& error);

// The name an export's files and default folder take: the recordings'
// clock at `fromMs`, as 2012-05-06_10-00-12 (no colons, which FAT refuses);
// "clip" when the clock is unknown.
std::string RangeName(const std::vector<ExportRecording>& recordings, std::int64_t fromMs);

// The recordings' clock at a group time, ms since 1970; 0 when unknown.
std::int64_t ClockAtMs(const std::vector<ExportRecording>& recordings, std::int64_t groupMs);
