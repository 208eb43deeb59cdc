/*
 * Turns a request into a plan. The range is clamped to the group's total duration, and each wanted
 * camera's recordings that overlap the range are cut into parts. Those parts feed the composed
 * lists, the source list and, for lossless output, runs with numbered file names. Output names are
 * then set from the base name. Recordings lie end to end on the group clock, each starting where
 * the one before it ended.
 */
#include "export/ExportPlan.h"

#include "export/ClipRuns.h"
#include "library/TimeText.h"

#include <algorithm>
#include <optional>

namespace {

bool Wants(ExportCameras cameras, bool rear)
{
    // Both wants either camera; otherwise Rear wants only the rear camera and Front only the
    // front.
    return cameras == ExportCameras::Both || (cameras == ExportCameras::Rear) == rear;
}

// Each recording's share of the range, with an empty path where the camera's file is missing.
std::vector<std::optional<ClipPart>> CameraParts(const ExportRequest& request, std::int64_t fromMs,
                                                 std::int64_t toMs, bool rear)
{
    std::vector<std::optional<ClipPart>> parts;
    std::int64_t startMs = 0;
    for (const ExportRecording& r : request.recordings) {
        const std::int64_t endMs = startMs + r.info.durationMs;
        // Half-open overlap test. Example: with 60000 ms recordings and a range of 50000..70000,
        // the first gives part 50000..60000 at start 0, and the second gives 0..10000 at start
        // 60000.
        if (endMs > fromMs && startMs < toMs) {
            const std::filesystem::path& file = rear ? r.rear : r.front;
            std::error_code ec;
            // A missing or non-regular file still takes a slot, as nullopt, so the gap keeps its
            // place in order.
            if (!file.empty() && std::filesystem::is_regular_file(file, ec))
                parts.push_back(ClipPart{file, std::max<std::int64_t>(fromMs - startMs, 0),
                                         std::min<std::int64_t>(toMs, endMs) - startMs, startMs});
            else
                parts.push_back(std::nullopt);
        }
        startMs = endMs;
    }
    return parts;
}

std::vector<ClipPart> WithGaps(const std::vector<std::optional<ClipPart>>& parts)
{
    std::vector<ClipPart> out;
    for (const auto& p : parts)
        out.push_back(p.value_or(ClipPart{}));
    return out;
}

bool AddCameraClips(const ExportRequest& request, ExportPlan& plan, bool rear, std::string& error)
{
    const auto parts = CameraParts(request, plan.fromMs, plan.toMs, rear);
    (rear ? plan.composedRear : plan.composedFront) = WithGaps(parts);
    for (const auto& p : parts) {
        if (p)
            plan.sources.push_back(p->file);
    }
    if (!request.outputs.lossless)
        return true;
    std::vector<ClipRun> runs;
    if (!SplitIntoRuns(parts, runs, error))
        return false;
    const std::string camera = rear ? "-rear" : "-front";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The first run has no number and later ones take -2, -3 and so on: base-rear.<container>,
        // then base-rear-2.<container>.
        const std::string number = i ? "-" + std::to_string(i + 1) : "";
        plan.clips.push_back({runs[i], plan.baseName + camera + number + "." + runs[i].container});
    }
    return true;
}

} // namespace

std::string RangeName(const std::vector<ExportRecording>& recordings, std::int64_t fromMs)
{
    const std::int64_t clock = ClockAtMs(recordings, fromMs);
    // The clock is in ms and is cut to whole seconds; a clock of 0, meaning unknown, gives "clip".
    return clock ? LocalTimeText(clock / 1000, "%Y-%m-%d_%H-%M-%S") : "clip";
}

std::int64_t ClockAtMs(const std::vector<ExportRecording>& recordings, std::int64_t groupMs)
{
    std::int64_t startMs = 0;
    for (const ExportRecording& r : recordings) {
        const std::int64_t endMs = startMs + r.info.durationMs;
        // A time at or past the last recording's end is counted from the last recording's start,
        // so the clock runs on past it.
        if (groupMs < endMs || &r == &recordings.back())
            return r.info.startTime ? r.info.startTime * 1000 + (groupMs - startMs) : 0;
        startMs = endMs;
    }
    return 0;
}

bool PlanExport(const ExportRequest& request, ExportPlan& plan, std::string& error)
{
    const ExportOutputs& o = request.outputs;
    if (!o.lossless && !o.composed && !o.track && !o.manifest) {
        error = "no output chosen";
        return false;
    }
    std::int64_t groupMs = 0;
    for (const ExportRecording& r : request.recordings)
        groupMs += r.info.durationMs;
    plan.fromMs = std::max<std::int64_t>(request.fromMs, 0);
    // A toMs past the group's end is cut to the group's total duration.
    plan.toMs = std::min(request.toMs, groupMs);
    if (plan.fromMs >= plan.toMs) {
        error = "the range is empty or lies outside the recordings (they last " + std::to_string(groupMs / 1000) +
                " s)";
        return false;
    }
    plan.baseName = request.baseName.empty() ? RangeName(request.recordings, plan.fromMs) : request.baseName;
    for (const bool rear : {false, true}) {
        // Front comes before rear, so the front's clips and sources are listed first.
        if (Wants(request.cameras, rear) && !AddCameraClips(request, plan, rear, error))
            return false;
    }
    // No sources means no wanted camera had a readable file in any recording the range touches.
    if (plan.sources.empty()) {
        error = "no recording of the chosen camera in the range";
        return false;
    }
    if (o.lossless && plan.clips.empty()) {
        error = "nothing to copy in the range";
        return false;
    }
    if (o.composed)
        plan.composedName = plan.baseName + "-composed.mp4";
    if (o.track) {
        plan.gpxName = plan.baseName + ".gpx";
        plan.csvName = plan.baseName + ".csv";
    }
    if (o.manifest)
        plan.manifestName = plan.baseName + ".sha256";
    return true;
}
