/*
 * Runs a clip export. PlanExport turns the request into an ExportPlan, then ExportRun writes each
 * planned output through PendingOutputs until a final Commit. Run takes the steps in a fixed order
 * and stops at the first failure: claim the output names, copy the lossless clips, compose the
 * combined video, write the GPX and CSV track, write the manifest, then commit. Progress uses one
 * scale of work, in which each clip counts its milliseconds and the composed video counts
 * kComposeWeight times its range. On any failure or stop, every pending output is discarded.
 */
#include "export/ClipExport.h"

#include "TavrelVersion.h"
#include "export/ComposeVideo.h"
#include "export/ExportManifest.h"
#include "export/ExportPlan.h"
#include "export/Ffmpeg.h"
#include "export/LosslessClip.h"
#include "export/PendingOutputs.h"
#include "export/RangeTelemetry.h"
#include "export/TelemetryBoxes.h"
#include "export/TextFile.h"
#include "export/TrackCsv.h"
#include "library/TextFormat.h"
#include "library/TimeText.h"

#include <algorithm>

namespace {

// Composing decodes and encodes every frame: it weighs far more than a copy.
constexpr double kComposeWeight = 10;

// Sums the lengths of all parts; for example, parts of 0..4000 and 0..2500 give 6500 ms.
std::int64_t PartsMs(const std::vector<ClipPart>& parts)
{
    std::int64_t ms = 0;
    for (const ClipPart& p : parts)
        ms += p.toMs - p.fromMs;
    return ms;
}

std::string SecondsText(std::int64_t ms)
{
    std::string text;
    AppendFixed(text, static_cast<double>(ms) / 1000, 3);
    return text;
}

std::string ClockText(const ExportRequest& request, std::int64_t groupMs)
{
    const std::int64_t clock = ClockAtMs(request.recordings, groupMs);
    // A clock of 0 means no clock time is known; otherwise it is in milliseconds, and
    // LocalTimeText is given seconds.
    return clock ? LocalTimeText(clock / 1000, "%Y-%m-%d %H:%M:%S") : "unknown clock time";
}

// Where each output is written until the export is done.
struct OutputPaths {
    std::vector<std::filesystem::path> clips;
    std::filesystem::path composed, gpx, csv, manifest;  // empty when not asked for
};

// Takes every output of the plan, the manifest last since it lists the others.
OutputPaths AddOutputs(const ExportPlan& plan, PendingOutputs& outputs)
{
    OutputPaths paths;
    for (const PlannedClip& clip : plan.clips)
        paths.clips.push_back(outputs.Add(clip.name));
    // Optional outputs are added only when the plan names them, and the CSV goes with the GPX, so
    // both exist or neither does.
    if (!plan.composedName.empty())
        paths.composed = outputs.Add(plan.composedName);
    if (!plan.gpxName.empty()) {
        paths.gpx = outputs.Add(plan.gpxName);
        paths.csv = outputs.Add(plan.csvName);
    }
    if (!plan.manifestName.empty())
        paths.manifest = outputs.Add(plan.manifestName);
    return paths;
}

class ExportRun {
public:
    ExportRun(const ExportRequest& asked, const ExportPlan& planned, const ExportProgress& report,
              std::stop_token stopToken)
        : request(asked), plan(planned), progress(report), stop(stopToken), outputs(asked.folder, asked.overwrite)
    {
        // For example, two clips of 30000 ms and a composed range of 30000 ms give 60000 + 10 *
        // 30000 = 360000.
        for (const PlannedClip& clip : plan.clips)
            totalWork += static_cast<double>(PartsMs(clip.run.parts));
        if (!plan.composedName.empty())
            totalWork += kComposeWeight * static_cast<double>(plan.toMs - plan.fromMs);
        // At least 1, so Report never divides by zero when the plan has no work.
        totalWork = std::max(totalWork, 1.0);
    }

    ExportResult Run()
    {
        ExportResult result;
        std::string error;
        // && short-circuits, so the steps run in this order and end at the first false; the stop
        // check before Commit keeps a late cancel from putting files into place.
        const bool ok = Claim(error) && WriteClips(error) && WriteComposed(error) && WriteTrack(error) &&
                        WriteManifestFile(error) && !stop.stop_requested() && outputs.Commit(error);
        if (!ok) {
            outputs.Discard();
            // A stop counts as cancelled even when a step also set an error for it, and that error
            // text is then dropped.
            result.cancelled = stop.stop_requested();
            if (!result.cancelled)
                result.error = error;
            return result;
        }
        result.ok = true;
        result.files = outputs.Targets();
        Report(totalWork);
        return result;
    }

private:
    bool Claim(std::string& error)
    {
        paths = AddOutputs(plan, outputs);
        // Every name is added before Prepare, so all of them can be checked before any file is
        // written.
        return outputs.Prepare(error);
    }

    bool WriteClips(std::string& error)
    {
        for (std::size_t i = 0; i < plan.clips.size(); ++i) {
            const ClipRun& run = plan.clips[i].run;
            ClipSpan span;
            const double before = workDone;
            // Progress within a clip is offset from the work already done; copied receives the
            // milliseconds copied so far in this clip.
            const auto copied = [&](std::int64_t ms) { Report(before + static_cast<double>(ms)); };
            // The clip carries the telemetry of what it really shows, from its first key frame.
            const bool written = WriteLosslessClip(run, paths.clips[i], copied, stop, span, error) &&
                                 AppendTelemetryBoxes(paths.clips[i], CutTelemetry(request.recordings, span.fromMs, span.toMs),
                                                      span.toMs - span.fromMs,
                                                      ClockAtMs(request.recordings, span.fromMs) / 1000, error);
            if (!written) {
                error = plan.clips[i].name + ": " + error;
                return false;
            }
            // Set to the clip's full weight even when the callback stopped short, so the next clip
            // starts from an exact offset.
            workDone = before + static_cast<double>(PartsMs(run.parts));
        }
        return true;
    }

    bool WriteComposed(std::string& error)
    {
        if (paths.composed.empty())
            return true;
        ComposeJob job;
        // Front and rear parts pair by index, and the shorter list gives null for the missing
        // side. Times come from the front part unless it is absent or has no file, in which case
        // they come from the rear part.
        for (std::size_t i = 0; i < std::max(plan.composedFront.size(), plan.composedRear.size()); ++i) {
            const ClipPart* front = i < plan.composedFront.size() ? &plan.composedFront[i] : nullptr;
            const ClipPart* rear = i < plan.composedRear.size() ? &plan.composedRear[i] : nullptr;
            const ClipPart& any = front && !front->file.empty() ? *front : *rear;
            job.segments.push_back({front ? front->file : "", rear ? rear->file : "", any.fromMs, any.toMs});
        }
        job.layout = request.layout;
        job.corner = request.corner;
        job.quality = request.quality;
        job.speedInMph = request.speedInMph;
        RangeTelemetry telemetry = CutTelemetry(request.recordings, plan.fromMs, plan.toMs);
        job.fixes = std::move(telemetry.fixes);
        job.accelerations = std::move(telemetry.accelerations);
        job.startLocalMs = ClockAtMs(request.recordings, plan.fromMs);
        job.output = paths.composed;
        const double before = workDone;
        // This is the same weight the constructor counted, so a share of 1 ends composing at
        // exactly before + weight.
        const double weight = kComposeWeight * static_cast<double>(plan.toMs - plan.fromMs);
        const auto composed = [&](double share) { Report(before + weight * share); };
        if (!ComposeVideo(job, composed, stop, error))
            return false;
        workDone = before + weight;
        return true;
    }

    bool WriteTrack(std::string& error)
    {
        if (paths.gpx.empty())
            return true;
        // Telemetry is cut again here because WriteComposed moved the fixes and accelerations of
        // its own copy into the job.
        const RangeTelemetry telemetry = CutTelemetry(request.recordings, plan.fromMs, plan.toMs);
        const std::int64_t clock = ClockAtMs(request.recordings, plan.fromMs);
        // The CSV is written only when the GPX succeeded.
        return WriteTextFile(
                   paths.gpx,
                   [&](const TextSink& sink) { WriteRangeGpx(telemetry, plan.baseName, clock / 1000, sink); },
                   error) &&
               WriteTextFile(paths.csv, [&](const TextSink& sink) { WriteTrackCsv(telemetry, clock, sink); }, error);
    }

    bool WriteManifestFile(std::string& error)
    {
        if (paths.manifest.empty())
            return true;
        const std::vector<std::string> comments = {
            "Tavrel " TAVREL_VERSION " export",
            "range " + SecondsText(plan.fromMs) + " s to " + SecondsText(plan.toMs) +
                " s from the group start (" + ClockText(request, plan.fromMs) + " to " +
                ClockText(request, plan.toMs) + ")",
            "check with: sha256sum -c " + plan.manifestName};
        std::vector<ManifestEntry> entries;
        for (const std::filesystem::path& source : plan.sources)
            entries.push_back({source, std::filesystem::absolute(source).lexically_normal().string()});
        const std::vector<std::filesystem::path> targets = outputs.Targets();
        // Every target but the last, which is the manifest itself, is listed by its temporary
        // path, where its data still lies, under its final file name.
        for (std::size_t i = 0; i + 1 < targets.size(); ++i)
            entries.push_back({PendingOutputs::TemporaryPath(targets[i]), targets[i].filename().string()});
        return WriteManifest(paths.manifest, comments, entries, error);
    }

    void Report(double done) const
    {
        // The share is clamped to 0..1; for example, 180000 of 360000 reports 0.5.
        if (progress)
            progress(std::clamp(done / totalWork, 0.0, 1.0));
    }

    const ExportRequest& request;
    const ExportPlan& plan;
    const ExportProgress& progress;
    std::stop_token stop;
    PendingOutputs outputs;
    OutputPaths paths;
    double totalWork = 0;
    double workDone = 0;
};

} // namespace

ExportResult RunClipExport(const ExportRequest& request, const ExportProgress& progress, std::stop_token stop)
{
    // The libraries' notes (the muxer's second pass, stream guesses) are no
    // news to the user; what fails comes back in the result.
    av_log_set_level(AV_LOG_ERROR);
    ExportPlan plan;
    ExportResult result;
    // A request that cannot be planned returns the planner's error and writes nothing.
    if (!PlanExport(request, plan, result.error))
        return result;
    return ExportRun(request, plan, progress, stop).Run();
}

std::vector<std::filesystem::path> PlannedOutputs(const ExportRequest& request)
{
    ExportPlan plan;
    std::string error;
    if (!PlanExport(request, plan, error))
        return {};
    PendingOutputs outputs(request.folder, request.overwrite);
    // This is the same AddOutputs the export uses, so the preview names and their order match what
    // RunClipExport returns.
    AddOutputs(plan, outputs);
    return outputs.Targets();
}
